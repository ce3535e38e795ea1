#include "Corvane/views/main/MainWindow.h"

#include "Corvane/app/WindowScenes.h"
#include "Corvane/views/main/ContentView.h"

#include <QCloseEvent>

namespace corvane {

MainWindow::MainWindow(ContentView* content, std::function<bool()> mayClose, QWidget* parent)
    : QMainWindow(parent), mContent(content), mMayClose(std::move(mayClose))
{
    const WindowScene& scene = WindowScenes::main();
    setWindowTitle(scene.title);
    setMinimumSize(scene.minimumSize);
    resize(scene.defaultSize);
    setCentralWidget(content);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (mMayClose && mMayClose()) {
        event->accept();
        return;
    }
    event->ignore();
    emit quitRequested();
}

} // namespace corvane
