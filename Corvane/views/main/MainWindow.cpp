#include "Corvane/views/main/MainWindow.h"

#include "Corvane/app/window/WindowScenes.h"
#include "Corvane/views/main/ContentView.h"

#include <QCloseEvent>
#include <QLayout>

#include <utility>

namespace corvane {

MainWindow::MainWindow(ContentView* content, std::function<bool()> mayClose, bool anyShape, ChromeDesktop desktop,
                       QWidget* parent)
    : QMainWindow(parent), mContent(content), mMayClose(std::move(mayClose))
{
    const WindowScene& scene = WindowScenes::main();
    setWindowTitle(scene.title);
    // The sizes are the content's; the window adds its menu bar to them.
    content->setMinimumSize(scene.minimumSize);
    setCentralWidget(content);
    mChrome = new WindowChromeInstaller(*this, *content, content->context(), anyShape, std::move(desktop));
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Sized when first shown, once the menu bar is filled and its height known.
    if (!std::exchange(mSized, true)) {
        layout()->activate();
        resize(size() + (WindowScenes::main().defaultSize - mContent->size()));
    }
    QMainWindow::showEvent(event);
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
