#include "Corvane/CorvaneApp.h"
#include "Corvane/platform/DesktopPortal.h"
#include "Corvane/updates/LiveAnalytics.h"
#include "Corvane/updates/UpdateChecker.h"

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
    // The one update checker, for as long as the program runs.
    const std::unique_ptr<corvane::UpdateChecker> updates =
        corvane::UpdateChecker::live(*environment.defaults, environment.recorder);
    environment.updates = updates.get();
    environment.updateOffer = updates.get();
    environment.checker = updates.get();
    return corvane::CorvaneApp::run(std::move(environment));
}
