/*
 * Activates two real windows in turn to check which one is reported as active, that changes are
 * signalled, and which focused widget each window is said to have.
 */
#include "Corvane/platform/WindowSystem.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class WindowSystemTest : public GuiTest {};

} // namespace

TEST_F(WindowSystemTest, QtReportsTheActiveWindowAndItsFocus)
{
    QtWindowSystem windows;
    QSignalSpy changes(&windows, &WindowSystem::keyWindowChanged);
    QWidget first;
    QWidget second;
    auto* field = new QLineEdit(&second);
    // Qt remembers this request until the window is shown and activated.
    field->setFocus();

    ASSERT_TRUE(menutest::activate(first));
    EXPECT_EQ(windows.keyWindow(), &first);
    ASSERT_TRUE(menutest::activate(second));
    EXPECT_EQ(windows.keyWindow(), &second);
    // A lower bound, since extra changes between the two activations are allowed.
    EXPECT_GE(changes.count(), 2);

    EXPECT_EQ(windows.focusWidget(&second), field);
    EXPECT_EQ(windows.focusWidget(&first), nullptr);
    EXPECT_EQ(windows.focusWidget(nullptr), nullptr);
    windows.clearFocus(&second);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(windows.focusWidget(&second), nullptr);
    windows.clearFocus(&first);
}
