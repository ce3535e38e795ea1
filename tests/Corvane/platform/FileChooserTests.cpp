/*
 * Drives the file chooser through Qt's own dialog and checks what each kind of choice offers and
 * which path comes back. The fixture's chooser is told that desktop dialogs don't work, so choose
 * opens a QFileDialog as a child of the window; the test finds it there, accepts or rejects it,
 * and reads the result from chosen. A last test checks the naming rule for saved paths without
 * opening a dialog.
 */
#include "Corvane/platform/FileChooser.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Qt's own dialog, as where no desktop dialog works; the test answers it in place of a user.
class FileChooserTest : public GuiTest {
protected:
    // The base set-up comes first and the window second; TearDown goes the opposite way, so the
    // window and its dialogs are gone before the base cleans up.
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        GuiTest::TearDown();
    }

    // Returns while the dialog is still open, so the caller can act as the user. The result is
    // null if the window has no dialog, which is why callers assert it.
    QFileDialog* open(const FileChoice& choice)
    {
        chooser.choose(*window, choice, [this](const QString& path) { chosen = path; });
        return window->findChild<QFileDialog*>();
    }

    // Asked when a choice is made. False leads to Qt's dialog, and the counter shows how often the
    // question was put.
    DesktopFileChooser chooser{[this] {
        ++desktopQuestions;
        return false;
    }};
    std::unique_ptr<QWidget> window;
    // Stays empty until the callback runs, so a cancel differs even from an empty path being
    // handed over.
    std::optional<QString> chosen;
    int desktopQuestions = 0;
    QTemporaryDir folder;
};

// With make false this only builds the path and touches nothing on disk, which suits expected
// results.
QString fileIn(const QTemporaryDir& folder, const QString& name, bool make)
{
    const QString path = QDir(folder.path()).filePath(name);
    if (make) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    return path;
}

} // namespace

TEST_F(FileChooserTest, EachDialogOffersItsFilesOnlyAndBelongsToItsWindow)
{
    struct Case {
        FileChoice choice;
        QString title;
        QStringList filters;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode files;
        QString suffix;
        QString startName;
    };
    const Case cases[] = {
        {FileChoices::rangeFileToOpen(),
         u"Import Range"_s,
         {u"Range files (*.crange)"_s},
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         QString(),
         QString()},
        {FileChoices::rangeFileToSave(u"River study"_s),
         u"Export Range"_s,
         {u"Range files (*.crange)"_s},
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         u"crange"_s,
         u"River study.crange"_s},
        {FileChoices::handHistory(),
         u"Import Hand History"_s,
         {u"Hand histories (*.txt)"_s},
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         QString(),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // A QPointer turns null when its dialog is deleted, which is what the check after the
        // cancel relies on.
        QPointer<QFileDialog> dialog = open(c.choice);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->nameFilters(), c.filters);
        EXPECT_EQ(dialog->acceptMode(), c.accept);
        EXPECT_EQ(dialog->fileMode(), c.files);
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        if (!c.startName.isEmpty()) {
            // Only the file name is compared, as the folder the dialog starts in is not fixed by
            // the test.
            EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), c.startName);
        }
        dialog->reject();
        // An object released with deleteLater goes only when its DeferredDelete event is handled,
        // and no event loop runs here. Delivering it now also keeps the next open() from finding
        // the old dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog) << "a closed dialog goes";
        EXPECT_FALSE(chosen) << "a cancel chooses nothing";
    }
    EXPECT_EQ(desktopQuestions, 3) << "each dialog asks anew whether the desktop's own works";
}

TEST_F(FileChooserTest, AnOpenGivesTheChosenFilesPath)
{
    // The file is really made, since a dialog in ExistingFile mode does not accept a name that
    // isn't there.
    const QString hands = fileIn(folder, u"hands.txt"_s, true);
    QFileDialog* dialog = open(FileChoices::handHistory());
    ASSERT_TRUE(dialog);
    dialog->setDirectory(folder.path());
    dialog->selectFile(hands);
    // As the dialog's Open or Save button does.
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(chosen, hands);
}

TEST_F(FileChooserTest, ASaveGivesTheNameWithTheRangeExtension)
{
    QFileDialog* dialog = open(FileChoices::rangeFileToSave(u"Untitled"_s));
    ASSERT_TRUE(dialog);
    dialog->setDirectory(folder.path());
    // Typed without an extension: the dialog's default suffix turns "river" into "river.crange".
    dialog->selectFile(u"river"_s);
    // QFileDialog's accept is protected, so it is called by name. On the same thread it runs at
    // once, and chosen is set by the next line.
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(chosen, fileIn(folder, u"river.crange"_s, false));
}

TEST_F(FileChooserTest, NothingIsChosenOnceTheWindowIsGone)
{
    QPointer<QFileDialog> dialog = open(FileChoices::rangeFileToOpen());
    ASSERT_TRUE(dialog);
    // Deleting the window deletes its child dialog with it, without an accept, so the callback
    // must not have run.
    window.reset();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(chosen);
}

TEST(FileChoicesTest, ASavedPathGetsTheExtensionOnlyWhereNothingUnconfirmedIsReplaced)
{
    QTemporaryDir folder;
    const FileChoice save = FileChoices::rangeFileToSave(u"Untitled"_s);
    struct Case {
        const char* name;
        FileChoice choice;
        QString chosen;
        // Whether the chosen name plus ".crange" is already on disk before the path is worked out.
        bool suffixedExists;
        QString written;
    };
    // "river" becomes "river.crange", but "turn" stays as it is because "turn.crange" exists and
    // the user agreed only to "turn". A name that has an extension, such as "river.json", is kept,
    // and so is a path chosen for opening.
    const Case cases[] = {
        {"a bare name", save, u"river"_s, false, u"river.crange"_s},
        {"a range file", save, u"river.crange"_s, false, u"river.crange"_s},
        {"a name with another extension", save, u"river.json"_s, false, u"river.json"_s},
        {"a bare name whose range file is there", save, u"turn"_s, true, u"turn"_s},
        {"an open", FileChoices::rangeFileToOpen(), u"flop"_s, false, u"flop"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.suffixedExists)
            fileIn(folder, c.chosen + u".crange"_s, true);
        EXPECT_EQ(FileChoices::savedPath(c.choice, fileIn(folder, c.chosen, false)), fileIn(folder, c.written, false));
    }
    // An empty path has to stay empty and not turn into a bare ".crange".
    EXPECT_EQ(FileChoices::savedPath(save, QString()), QString());
}
