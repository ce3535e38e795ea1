#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>

class QWidget;

namespace corvane {

// The file dialogs of range-file export and import. Each opens window-modal without blocking
// and answers once it closes; tests answer at once.
class RangeFileDialogs {
public:
    // What the open dialog gave: the chosen files (none when cancelled), or why it failed.
    struct Opened {
        QList<QUrl> files;
        std::exception_ptr failure;
    };

    virtual ~RangeFileDialogs() = default;

    // The save dialog for a range file, offering the name; the path chosen, empty on cancel.
    virtual void chooseSavePath(QWidget* parent, const QString& name, std::function<void(QString)> done) = 0;
    // The open dialog for one range file.
    virtual void chooseFile(QWidget* parent, std::function<void(Opened)> done) = 0;

    // The desktop's dialogs, filtered to "*.crange"; lives for the whole run.
    static RangeFileDialogs& system();
};

} // namespace corvane
