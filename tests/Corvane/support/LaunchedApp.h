#pragma once

#include "Corvane/CorvaneApp.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvane::test {

// Launches the application and waits, turning the event loop, until its library has opened in
// place of the store in memory that stands in while the window shows its first frame. Nothing
// when the launch was refused; a library that never opens fails the test that asks for it.
inline std::unique_ptr<CorvaneApp> launchWithLibrary(CorvaneApp::Environment environment)
{
    std::unique_ptr<CorvaneApp> app = CorvaneApp::launch(std::move(environment));
    if (app && !QTest::qWaitFor([&app] { return app->isLibraryOpen(); }, 30'000))
        ADD_FAILURE() << "the library did not open";
    return app;
}

} // namespace corvane::test
