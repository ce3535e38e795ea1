/*
 * Builds a fresh file dialog for each request, opens it window-modal and hands the outcome to a
 * callback when the dialog finishes. Both requests start from one helper that sets the shared
 * filter and suffix, then add their own file mode. The callback also runs on cancel, with an empty
 * path or list.
 */
#include "Corvane/views/main/RangeFileDialogs.h"

#include <QFileDialog>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString rangeFileFilter = u"Range files (*.crange)"_s;

QFileDialog* rangeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent);
    // No pointer to the dialog is kept, so it has to free itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(mode);
    dialog->setNameFilter(rangeFileFilter);
    // A name typed without a suffix gets this one: "river" comes back as "river.crange".
    dialog->setDefaultSuffix(u"crange"_s);
    return dialog;
}

class SystemRangeFileDialogs final : public RangeFileDialogs {
public:
    void chooseSavePath(QWidget* parent, const QString& name, std::function<void(QString)> done) override
    {
        QFileDialog* dialog = rangeFileDialog(parent, QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(name);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            const QStringList chosen = dialog->selectedFiles();
            // The dialog can still report a selection after a cancel, so the result code has to
            // decide first.
            done(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.front() : QString());
        });
        dialog->open();
    }

    void chooseFile(QWidget* parent, std::function<void(Opened)> done) override
    {
        QFileDialog* dialog = rangeFileDialog(parent, QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            done(Opened{result == QDialog::Accepted ? dialog->selectedUrls() : QList<QUrl>{}, {}});
        });
        dialog->open();
    }
};

} // namespace

RangeFileDialogs& RangeFileDialogs::system()
{
    static SystemRangeFileDialogs dialogs;
    return dialogs;
}

} // namespace corvane
