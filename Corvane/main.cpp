#include "Corvane/CorvaneApp.h"
#include "Corvane/platform/DesktopPortal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    corvane::DesktopPortal::requestTheme();
    QApplication application(argc, argv);
    corvane::CorvaneApp::configure(application);
    return corvane::CorvaneApp::run(corvane::CorvaneApp::Environment::live());
}
