#pragma once

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>

namespace corvane {

// A fixture that runs its test inside a QApplication, offscreen unless a platform is chosen,
// so the suite also runs outside CTest.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        mApp = std::make_unique<QApplication>(sArgc, sArgv);
    }
    void TearDown() override
    {
        // Qt stops the thread's animation timer through queued calls once the last animation
        // has gone; deliver them while this application lives, or the next test's application
        // inherits a timer that never ticks again.
        if (mApp)
            for (int round = 0; round < 3; ++round)
                QCoreApplication::sendPostedEvents();
        mApp.reset();
    }

private:
    // QApplication keeps references to both for its whole life.
    static inline int sArgc = 1;
    static inline char sName[] = "CorvaneAppTests";
    static inline char* sArgv[] = {sName, nullptr};
    std::unique_ptr<QApplication> mApp;
};

} // namespace corvane
