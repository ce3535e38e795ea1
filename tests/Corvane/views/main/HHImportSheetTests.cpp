#include "Corvane/hands/HHImportBatch.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/main/HandSheetStandIns.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <fstream>
#include <iterator>

using namespace corvane;

namespace {

// Built from the source directory given at compile time, so the tests find it from any working
// directory.
const std::filesystem::path sessionExportFile =
    std::filesystem::path(CORVANE_SOURCE_DIR) / "tests" / "data" / "hand-histories" / "session-export.txt";

// Answers every dialog with the path it was given, and keeps the choices asked for.
class ImportSheetChooser final : public FileChooser {
public:
    // The callback runs before this returns, so the choice has been delivered by the time the
    // click on the button is over.
    void choose(QWidget&, const FileChoice& choice, Chosen chosen) override
    {
        asked.push_back(choice);
        chosen(path);
    }
    // Empty until a test sets it, which has to happen before the button is clicked.
    QString path;
    std::vector<FileChoice> asked;
};

class HHImportSheetTest : public spotstoretest::SpotStoreTest {
protected:
    InlineExecutor executor;
    ImportSheetChooser chooser;
};

} // namespace

TEST(HHImportSheetFixture, TheCheckedInExportIsTheTestsExport)
{
    // Binary mode keeps line endings as they are on disk; a translation on some platforms would
    // hide or cause a difference.
    std::ifstream file(sessionExportFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, hhfixture::sessionExport);
}

TEST_F(HHImportSheetTest, ChooseReadsTheExportAndImportPutsItsHandsIntoTheFolder)
{
    const SessionParse parse = HHParser::parse(hhfixture::sessionExport);
    ASSERT_FALSE(parse.hands.empty());
    // No folder is given in advance, so the sheet starts with nothing to import and its Import
    // button is off.
    HHImportSheet sheet(std::nullopt, *store, &executor, &chooser);
    EXPECT_FALSE(sheet.importButton()->isEnabled());
    EXPECT_EQ(sheet.chooseButton()->text(), QStringLiteral("Choose…"));
    chooser.path = QString::fromStdString(sessionExportFile.string());
    QTest::mouseClick(sheet.chooseButton(), Qt::LeftButton);
    // Comparing the whole list also proves that the click opened exactly one dialog.
    ASSERT_EQ(chooser.asked, (std::vector{FileChoices::handHistory()}));
    EXPECT_TRUE(sheet.statusLabel()->text().startsWith(*HHImportBatch::sessionLine(parse.hands)));
    ASSERT_TRUE(sheet.importButton()->isEnabled());
    // The suggested folder name joins the first hand's game title and the session's day.
    const std::string folder = parse.hands.front().gameTitle + " · Jan 5";
    EXPECT_EQ(sheet.folderName(), folder);

    QTest::mouseClick(sheet.importButton(), Qt::LeftButton);
    // The import may end after the click has returned, so the status line is polled, for ten
    // seconds at most.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet.statusLabel()->text().contains(QStringLiteral("imported into")); }, 10'000));
    EXPECT_TRUE(sheet.statusLabel()->text().contains(QStringLiteral(" imported into “") +
                                                     QString::fromStdString(folder) + QStringLiteral("”")));
    // The store is read again before its folders are examined, so the check rests on what the
    // import saved.
    store->refresh();
    ASSERT_EQ(store->folders().size(), 1u);
    EXPECT_FALSE(store->spots(*store->folders().front()).empty());

    // The same selection once more: hands already in the folder are recognised, and the status
    // says so instead of importing them twice.
    QTest::mouseClick(sheet.importButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet.statusLabel()->text().startsWith(QStringLiteral("Nothing")); }, 10'000));
    EXPECT_EQ(sheet.statusLabel()->text(),
              QStringLiteral("Nothing to import — the selected hands are already in ") +
                  QString::fromStdString(folder));
}

TEST_F(HHImportSheetTest, APreloadedFolderWithoutExportsSaysSo)
{
    // Deleted with its directory at the end of the test. It has no .txt file, which is what the
    // message is about.
    QTemporaryDir empty;
    // With no chooser there is no dialog to open, so the Choose button is off, while the folder
    // given in advance is still examined.
    HHImportSheet sheet(QUrl::fromLocalFile(empty.path()), *store, &executor, nullptr);
    EXPECT_FALSE(sheet.chooseButton()->isEnabled());
    EXPECT_EQ(sheet.statusLabel()->text(), QStringLiteral("“") + QFileInfo(empty.path()).fileName() +
                                               QStringLiteral("” holds no .txt hand histories."));
    EXPECT_FALSE(sheet.importButton()->isEnabled());
}
