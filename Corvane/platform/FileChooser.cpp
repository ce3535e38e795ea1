/*
 * Describes the file dialogs as plain FileChoice values and shows them with QFileDialog. The
 * chooser knows nothing of ranges or hands: it copies the choice into the dialog and passes the
 * picked path through savedPath() before handing it on.
 */
#include "Corvane/platform/FileChooser.h"

#include "Corvane/platform/QStringText.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace corvane {

namespace FileChoices {

namespace {

QString rangeFiles()
{
    return u"Range files (%1)"_s.arg(toQString(CrangeFileDocument::contentType.fileDialogFilter));
}

// The extension comes without its dot, which the callers put in themselves.
QString rangeSuffix()
{
    return toQString(CrangeFileDocument::contentType.filenameExtension);
}

} // namespace

FileChoice rangeFileToOpen()
{
    return {FileChoice::Mode::open, u"Import Range"_s, {rangeFiles()}, QString(), QString()};
}

FileChoice rangeFileToSave(const QString& suggestedName)
{
    return {
        FileChoice::Mode::save, u"Export Range"_s, {rangeFiles()}, rangeSuffix(), suggestedName + u'.' + rangeSuffix()};
}

FileChoice handHistory()
{
    return {FileChoice::Mode::open, u"Import Hand History"_s, {u"Hand histories (*.txt)"_s}, QString(), QString()};
}

QString savedPath(const FileChoice& choice, const QString& chosen)
{
    // Opens have no default suffix and return here. The suffix is what follows the last dot, so
    // "open 2.5x" already has one and stays as it is.
    if (choice.defaultSuffix.isEmpty() || chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QString suffixed = chosen + u'.' + choice.defaultSuffix;
    // "button" becomes "button.crange", or stays "button" when that other file exists.
    return QFileInfo::exists(suffixed) ? chosen : suffixed;
}

} // namespace FileChoices

DesktopFileChooser::DesktopFileChooser(std::function<bool()> desktopDialogsWork)
    : mDesktopDialogsWork(std::move(desktopDialogsWork))
{
}

void DesktopFileChooser::choose(QWidget& window, const FileChoice& choice, Chosen chosen)
{
    const bool save = choice.mode == FileChoice::Mode::save;
    auto* dialog = new QFileDialog(&window, choice.title);
    // No pointer to the dialog is kept: it deletes itself on closing, or goes with its parent
    // window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Set ahead of the other properties, as Qt wants this option in place before they change.
    dialog->setOption(QFileDialog::DontUseNativeDialog, !mDesktopDialogsWork());
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(choice.nameFilters);
    dialog->setDefaultSuffix(choice.defaultSuffix);
    if (save)
        dialog->selectFile(choice.suggestedName);
    // Only a local file is chosen: a desktop dialog may answer with other addresses.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [choice, chosen = std::move(chosen)](const QString& path) {
                         if (!path.isEmpty())
                             chosen(FileChoices::savedPath(choice, path));
                     });
    // Returns at once. The choice and the callback are captured by value because the answer comes
    // after this call has ended.
    dialog->open();
}

} // namespace corvane
