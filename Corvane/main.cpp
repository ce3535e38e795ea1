#include "Corvane/CorvaneApp.h"
#include "Corvane/platform/DesktopPortal.h"
#include "Corvane/updates/LiveAnalytics.h"

#include <QApplication>

int main(int argc, char** argv)
{
    corvane::DesktopPortal::requestTheme();
    QApplication application(argc, argv);
    corvane::CorvaneApp::configure(application);
    corvane::CorvaneApp::Environment environment = corvane::CorvaneApp::Environment::live();
    // Only the program itself reports usage: no test run makes a client.
    const std::shared_ptr<corvane::LiveAnalytics> analytics = corvane::LiveAnalytics::make(
        *environment.defaults, QString::fromStdString(corvane::storeURL(environment.variables).url.string()),
        environment.variables);
    environment.analytics = analytics;
    environment.recorder = analytics->recorder();
    return corvane::CorvaneApp::run(std::move(environment));
}
