#pragma once

#include <QMainWindow>

#include <functional>

namespace corvane {

class ContentView;

// The single main window: "Corvane" at 1240 × 860, never below the shape rules' minimum. The
// menu bar fills menuBar(). Closing it asks for the quit rather than hiding it, since a hidden
// process would keep the library locked: the close goes ahead only once mayClose says so.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(ContentView* content, std::function<bool()> mayClose, QWidget* parent = nullptr);

    ContentView* content() const { return mContent; }

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ContentView* mContent;
    std::function<bool()> mMayClose;
};

} // namespace corvane
