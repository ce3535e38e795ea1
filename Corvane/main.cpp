#include "Corvane/CorvaneApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    corvane::CorvaneApp::configure(application);
    return corvane::CorvaneApp::run(corvane::CorvaneApp::Environment::live());
}
