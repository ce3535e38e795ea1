#pragma once

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace corvane::test {

// Shows a top-level widget and waits until it is the active window, so that focus, keys and
// shortcuts reach it.
inline void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Shows a control as a window of its ideal size, active.
inline void showFitted(QWidget& control)
{
    control.resize(control.sizeHint());
    showActive(control);
}

// The window's background behind rendered controls.
class WindowBackdrop : public QWidget {
public:
    explicit WindowBackdrop(const Theme& theme) : mTheme(theme) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::windowBackground.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

// A regular text field for a spot's name that must not be blank.
inline MacTextField::Spec spotNameSpec()
{
    using namespace Qt::StringLiterals;
    return {.label = u"Name"_s, .prompt = u"Spot name"_s, .ringsError = true};
}

// Controls under test in the light theme.
class ControlTest : public GuiTest {
protected:
    Theme theme{ThemeMode::light};
};

// A window with a workspace context and a column to add controls to.
class ControlWindowTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        layout = new QVBoxLayout(window.get());
    }
    void TearDown() override
    {
        window.reset(); // before the application goes
        ControlTest::TearDown();
    }

    void show() { showActive(*window); }

    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    QVBoxLayout* layout = nullptr;
};

} // namespace corvane::test
