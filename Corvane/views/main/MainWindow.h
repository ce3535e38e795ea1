#pragma once

#include "Corvane/views/main/WindowChrome.h"

#include <QMainWindow>

#include <functional>

namespace corvane {

class ContentView;

// The single main window: "Corvane" with the menu bar in menuBar() and the content below it,
// 1240 × 860 and never below the shape rules' minimum, kept to the shape rules by its chrome.
// Closing it asks for the quit rather than hiding it, since a hidden process would keep the
// library locked: the close goes ahead only once mayClose says so.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(ContentView* content, std::function<bool()> mayClose, bool anyShape = false, ChromeDesktop desktop = {},
               QWidget* parent = nullptr);

    ContentView* content() const { return mContent; }
    WindowChromeInstaller& chrome() { return *mChrome; }

signals:
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ContentView* mContent;
    std::function<bool()> mMayClose;
    WindowChromeInstaller* mChrome;
    bool mSized = false;
};

} // namespace corvane
