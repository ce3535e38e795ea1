#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class QWidget;

namespace corvane {

// Takes files dropped on the Home page: a drop that carries a local file URL is accepted, and
// its first one goes to the hand-history import when it is, or holds, a file; any other drop is
// refused. The post comes on the next turn of the event loop, never inside the drop.
class HomeDropTarget final : public QObject {
    Q_OBJECT

public:
    HomeDropTarget(QWidget& home, std::function<void(const QUrl&)> post);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QUrl&)> mPost;
};

} // namespace corvane
