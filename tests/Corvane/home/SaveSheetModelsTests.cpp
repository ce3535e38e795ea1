/*
 * Exercises the sheets that name, tag and file a spot or save a range, and the save command that
 * decides whether a sheet is needed. Each test edits a sheet opened on a session or a hero matrix,
 * calls save and compares the session, the stored record or the recorded events. A sheet holds its
 * edits until save, so a refused name or a failed write must leave what was stored untouched. The
 * fixture's event list, save counter and failure switch are shared by the steps of a test, which
 * is why some tests clear or reset them midway.
 */
#include "Corvane/app/NameCheck.h"
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/home/SaveRangeSheet.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

class SaveSheetModelsTest : public SpotStoreTest {
protected:
    // Gives a session that has no stored spot yet: its spotID stays empty until a sheet saves it,
    // so storedTags must not be called on it before that.
    std::unique_ptr<SpotSession> saveSheetDraft()
    {
        auto session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        session->layOutNewDraft(SpotStartsWith::hero);
        session->setName(u"Untitled 2"_s);
        return session;
    }

    // The stored spot opened in a tab of its own.
    std::unique_ptr<SpotSession> saveSheetSession(const SpotModel& spot)
    {
        return store->restoreSession(spot, executor, {});
    }

    // Counts afresh from the fixture's event list on each call, so clearing events brings the
    // count back to zero.
    int tagCreatedEvents() const
    {
        int count = 0;
        for (const AnalyticsEvent& event : events)
            count += event == AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag);
        return count;
    }

    // Reads the tags from the store's record, not from the session, so a test sees what was
    // written. The session must have been saved, since its optional spotID is dereferenced.
    std::vector<std::string> storedTags(const SpotSession& session)
    {
        return store->spotModel(*session.spotID())->tags();
    }

    // Declared before defaults, which is opened from it: members are built in this order and
    // destroyed in reverse, so the file outlives the preferences.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    InlineExecutor executor;
};

} // namespace

TEST_F(SaveSheetModelsTest, TheHelpAndTheRangeLineSayWhatGoesWhere)
{
    EXPECT_EQ(saveSpotHelp(), u"Save this spot (Ctrl+S)"_s);
    // Seat 0 is Hero, and a higher seat gives its own number to Villain. The noun is singular for
    // exactly 1, so 0.5 and 12.5 take the plural, and 1326 is the number of two-card hands in a
    // deck (52 × 51 / 2).
    const struct {
        int seat;
        double combos;
        QString line;
    } cases[] = {
        {0, 12, u"Hero’s range, 12 combos, goes to the Range Library."_s},
        {2, 1.0, u"Villain 2’s range, 1 combo, goes to the Range Library."_s},
        {0, 12.5, u"Hero’s range, 12.5 combos, goes to the Range Library."_s},
        {3, 0.5, u"Villain 3’s range, 0.5 combos, goes to the Range Library."_s},
        {1, 1326, u"Villain 1’s range, 1326 combos, goes to the Range Library."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(rangeSaveLine(c.seat, c.combos), c.line);
    }
    MemoryKeyValueStore legacy;
    RangeLibrary library(*container, RangeLibrary::StoreCalls::live(), *defaults, legacy);
    auto draft = saveSheetDraft();
    EXPECT_EQ(SaveRangeSheet(library, draft->heroModel(), 0).line(),
              u"Hero’s range, 0 combos, goes to the Range Library."_s);
}

TEST_F(SaveSheetModelsTest, TagsAreCleanedAsStoredAndATypedTagIsKeptOnSave)
{
    auto draft = saveSheetDraft();
    SaveSpotSheet sheet(*draft, *store, *defaults);
    EXPECT_EQ(sheet.name().text(), u"Untitled 2"_s);
    EXPECT_TRUE(sheet.tags().isEmpty());
    const QString fifty(50, u'x');
    // Bluff is added; its second spelling is trimmed and found equal ignoring case; the blank one
    // adds nothing; fifty x are cut to 40. Each commit empties the field, whether or not a tag
    // came of it.
    for (const QString& typed : {u"Bluff"_s, u"bluff  "_s, u"   "_s, fifty}) {
        sheet.setTagDraft(typed);
        sheet.commitTagDraft();
        EXPECT_EQ(sheet.tagDraft(), QString());
    }
    EXPECT_EQ(sheet.tags(), (QStringList{u"Bluff"_s, QString(40, u'x')}));
    sheet.removeTag(u" BLUFF "_s);
    EXPECT_EQ(sheet.tags(), QStringList{QString(40, u'x')});

    // This tag stays uncommitted, so save has to take it from the field; otherwise typing a tag
    // and saving at once would lose it.
    sheet.setTagDraft(u"river "_s);
    EXPECT_FALSE(sheet.tagDraftIsBlank());
    sheet.setNameText(u" Name "_s);
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(draft->name(), u"Name"_s);
    EXPECT_FALSE(draft->isDraft());
    EXPECT_EQ(storedTags(*draft), (std::vector<std::string>{std::string(40, 'x'), "river"}));
    EXPECT_EQ(store->spotModel(*draft->spotID())->name(), "Name");
}

TEST_F(SaveSheetModelsTest, EveryNameAndTagLosesItsControlCharactersAndANameOver200IsRefused)
{
    // Six characters, of which NUL and BEL are dropped, leaving the four of abcd. Had the text
    // passed through a NUL-terminated string on the way, it would have ended at ab.
    const QString withNul = u"ab"_s + QChar(u'\0') + u"cd\u0007"_s;
    const QString longName(10'000, u'n');
    const QString tooLong = u"Use at most 200 characters."_s;
    MemoryKeyValueStore legacy;
    RangeLibrary library(*container, RangeLibrary::StoreCalls::live(), *defaults, legacy);
    auto draft = saveSheetDraft();

    // Each naming field: what it stores for a name with control characters, and what it says
    // of one of 10,000 characters.
    struct Field {
        const char* name;
        // Returns nullopt when the text was accepted, otherwise the problem shown for it.
        std::function<std::optional<QString>(const QString& typed)> enter;
        // To be called after an accepted entry, since before one there may be no spotID to look up
        // and no last range or folder to read.
        std::function<QString()> stored;
    };
    const Field fields[] = {
        {"spot name",
         [&](const QString& typed) -> std::optional<QString> {
             SaveSpotSheet sheet(*draft, *store, *defaults);
             sheet.setNameText(typed);
             if (sheet.save())
                 return std::nullopt;
             return sheet.name().problem();
         },
         [&] { return QString::fromStdString(store->spotModel(*draft->spotID())->name()); }},
        {"range name",
         [&](const QString& typed) -> std::optional<QString> {
             SaveRangeSheet sheet(library, draft->heroModel(), 0);
             sheet.setNameText(typed);
             if (sheet.save())
                 return std::nullopt;
             return sheet.name().problem();
         },
         [&] { return QString::fromStdString(library.savedRanges().back()->name()); }},
        {"folder name",
         [&](const QString& typed) -> std::optional<QString> {
             if (HomeFolderActions::createFolder(typed, *store))
                 return std::nullopt;
             return NameCheck::problem(typed);
         },
         [&] { return QString::fromStdString(store->folders().back()->name()); }},
        {"tag",
         [&](const QString& typed) -> std::optional<QString> {
             // The sheet starts from the tags already on the spot and adds at the end, so after
             // the long entry the list is abcd and then 40 n, and back() is the newest.
             SaveSpotSheet sheet(*draft, *store, *defaults);
             sheet.setTagDraft(typed);
             sheet.commitTagDraft();
             EXPECT_TRUE(sheet.save());
             return std::nullopt;
         },
         [&] { return QString::fromStdString(store->spotModel(*draft->spotID())->tags().back()); }},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.enter(withNul), std::nullopt);
        EXPECT_EQ(field.stored(), u"abcd"_s);
        EXPECT_FALSE(field.stored().contains(QChar(u'\0')));
        if (std::string_view(field.name) == "tag") {
            // A tag is cut to its first 40 characters rather than refused.
            EXPECT_EQ(field.enter(longName), std::nullopt);
            EXPECT_EQ(field.stored(), QString(40, u'n'));
            continue;
        }
        EXPECT_EQ(field.enter(longName), std::optional(tooLong));
        EXPECT_EQ(field.stored(), u"abcd"_s) << "the refused name left the stored one as it was";
    }
}

TEST_F(SaveSheetModelsTest, ADraftCountsOnceAsCreatedAndOnlyTagsNewToTheLibraryCount)
{
    // The tags typed below cover three cases: worn by another spot in other case, archived, and
    // new. Just the new one may record an event, so the other spot has to be stored and refreshed
    // before the sheet saves.
    storedSpot("Other", {"3bet"});
    HomeTagRegistry::archive(u"Archived"_s, *defaults);
    store->refresh();
    auto draft = saveSheetDraft();
    {
        SaveSpotSheet sheet(*draft, *store, *defaults);
        for (const QString& tag : {u"3BET"_s, u"Fresh"_s, u"archived"_s}) {
            sheet.setTagDraft(tag);
            sheet.commitTagDraft();
        }
        sheet.setNameText(u"River bluff"_s);
        ASSERT_TRUE(sheet.save());
    }
    EXPECT_EQ(spotCreatedEvents(), 1);
    EXPECT_EQ(tagCreatedEvents(), 1) << "only Fresh is new; 3bet is worn, archived is known";
    // Worn again, the archived tag is back among the known ones.
    EXPECT_TRUE(HomeTagRegistry::archivedTags(*defaults).empty());
    EXPECT_TRUE(HomeTagRegistry::knownTags(*defaults).contains(u"Archived"_s));

    events.clear();
    SaveSpotSheet again(*draft, *store, *defaults);
    EXPECT_EQ(again.tags(), (QStringList{u"3BET"_s, u"Fresh"_s, u"archived"_s}));
    ASSERT_TRUE(again.save());
    EXPECT_TRUE(events.empty()) << "a saved spot with its tags unchanged records nothing";

    // A spot that is no draft but has no name goes through the sheet without counting as new.
    auto unnamed = saveSheetSession(*storedSpot(""));
    // Being unnamed and being a draft are separate states; the created event goes by the draft
    // flag, not by the missing name.
    ASSERT_FALSE(unnamed->isDraft());
    SaveSpotSheet named(*unnamed, *store, *defaults);
    named.setNameText(u"Turn probe"_s);
    ASSERT_TRUE(named.save());
    EXPECT_EQ(spotCreatedEvents(), 0);
}

TEST_F(SaveSheetModelsTest, TheFolderPopUpListsNoneThenTheLibrarysFoldersAndFilesBySaving)
{
    const auto turns = store->createFolder("Turns", false);
    const auto rivers = store->createFolder("Rivers", false);
    // Rivers gets the lower order although it was created second, so it comes first after None.
    turns->setOrder(1);
    rivers->setOrder(0);
    container->mainContext().save();
    const auto spot = storedSpot("Filed");
    spot->setFolderID(turns->id());
    container->mainContext().save();
    store->refresh();

    auto session = saveSheetSession(*spot);
    SaveSpotSheet sheet(*session, *store, *defaults);
    EXPECT_EQ(sheet.folders(), (std::vector<SaveSpotSheet::FolderChoice>{
                                   {std::nullopt, u"None"_s}, {rivers->id(), u"Rivers"_s}, {turns->id(), u"Turns"_s}}));
    EXPECT_EQ(sheet.folderID(), turns->id());
    sheet.setFolderID(std::nullopt);
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(store->spotModel(spot->id())->folderID(), std::nullopt);

    SaveSpotSheet refiled(*session, *store, *defaults);
    EXPECT_EQ(refiled.folderID(), std::nullopt);
    refiled.setFolderID(rivers->id());
    // Deleted while the sheet is open: the spot is filed into no folder.
    ASSERT_TRUE(store->deleteFolder(*rivers));
    ASSERT_TRUE(refiled.save());
    EXPECT_EQ(store->spotModel(spot->id())->folderID(), std::nullopt);
}

TEST_F(SaveSheetModelsTest, AFailedWriteLeavesTheSpotAndItsRecordAsTheyWere)
{
    const auto folder = store->createFolder("Turns", false);
    const auto spot = storedSpot("", {"Old"});
    // Made an unnamed draft with one tag, so that each edit below (name, folder, removed tag,
    // typed tag) and the draft flag differ from the stored state and a partly applied save would
    // show.
    spot->setIsDraft(true);
    container->mainContext().save();
    store->refresh();
    auto session = saveSheetSession(*spot);
    ASSERT_TRUE(session->isDraft());
    const QString nameBefore = session->name();
    SaveSpotSheet sheet(*session, *store, *defaults);
    sheet.setNameText(u"Flop probe"_s);
    sheet.setFolderID(folder->id());
    sheet.removeTag(u"Old"_s);
    sheet.setTagDraft(u"New"_s);
    failSaves = true;
    EXPECT_FALSE(sheet.save());
    failSaves = false;
    EXPECT_TRUE(session->isDraft());
    EXPECT_EQ(session->name(), nameBefore);
    const auto record = store->spotModel(spot->id());
    EXPECT_TRUE(record->isDraft());
    EXPECT_EQ(record->name(), "");
    EXPECT_EQ(record->folderID(), std::nullopt);
    EXPECT_EQ(record->tags(), std::vector<std::string>{"Old"});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sheet.name().problem(), std::nullopt) << "a failed write is the band's to tell";
}

TEST_F(SaveSheetModelsTest, TheCommandWritesANamedSpotAndLeavesDraftsToTheSheet)
{
    using Kind = SaveSpotCommandResult::Kind;
    EXPECT_EQ(saveSpotCommand(nullptr, *store).kind, Kind::nothingToSave);
    auto draft = saveSheetDraft();
    EXPECT_EQ(saveSpotCommand(draft.get(), *store).kind, Kind::showSheet);
    EXPECT_FALSE(draft->spotID()) << "a draft is not written by the command";

    auto named = saveSheetSession(*storedSpot("River bluff"));
    const int before = saves;
    EXPECT_EQ(saveSpotCommand(named.get(), *store), (SaveSpotCommandResult{Kind::saved, u"Saved “River bluff”"_s}));
    EXPECT_GT(saves, before);
    failSaves = true;
    EXPECT_EQ(saveSpotCommand(named.get(), *store).kind, Kind::writeFailed);
    failSaves = false;

    // A stored spot that is no draft still goes to the sheet while its name is empty.
    auto unnamed = saveSheetSession(*storedSpot(""));
    EXPECT_EQ(saveSpotCommand(unnamed.get(), *store).kind, Kind::showSheet);
}

TEST_F(SaveSheetModelsTest, RangeNamesClashIgnoringCaseAndTheWorkingRangeAndPresetsLeaveTheirsFree)
{
    MemoryKeyValueStore legacy;
    RangeLibrary library(*container, RangeLibrary::StoreCalls::live(), *defaults, legacy);
    // Without a working range in the library, the case that takes its name would prove nothing.
    library.makeWorkingRange();
    auto draft = saveSheetDraft();
    draft->heroModel().fillAll(1.0);
    ASSERT_TRUE(library.save(draft->heroModel().composed(), u"BTN open"_s));
    const QString preset = QString::fromStdString(RangeStore::openRaises().front().name);

    // One library serves the cases in turn, so an accepted name stays saved for those that follow.
    // The second case clashes with the range saved above though its letters differ in case, and a
    // toast quotes the trimmed name, as with CO open.
    const struct {
        QString typed;
        std::optional<QString> toast;
        std::optional<QString> problem;
    } cases[] = {
        {u"  "_s, std::nullopt, u"Enter a name."_s},
        {u"btn OPEN"_s, std::nullopt, u"That name is taken."_s},
        {u"Working Range"_s, u"Saved “Working Range”"_s, std::nullopt},
        {preset, u"Saved “"_s + preset + u"”"_s, std::nullopt},
        {u" CO open "_s, u"Saved “CO open”"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SaveRangeSheet sheet(library, draft->heroModel(), 0);
        EXPECT_EQ(sheet.name().text(), QString());
        sheet.setNameText(c.typed);
        EXPECT_EQ(sheet.save(), c.toast);
        EXPECT_EQ(sheet.name().problem(), c.problem);
    }
    library.reloadSavedRanges();
    // BTN open plus the three accepted cases make 4: the two refused ones and the working range
    // are not among them.
    ASSERT_EQ(library.savedRanges().size(), 4u);
    // Whichever range comes first, its weight is the full one, since they were saved from the same
    // filled matrix.
    EXPECT_DOUBLE_EQ(RangeLibrary::totalWeight(*library.savedRanges().front()), 1326);
}

TEST_F(SaveSheetModelsTest, ANameProblemGoesWithTheNextChangeOfTheText)
{
    SaveSheetName name(u"River"_s);
    name.setProblem(u"That name is taken."_s);
    // Setting an equal text is no change, so the message stays; River2 is the first real change
    // and clears it.
    name.setText(u"River"_s);
    EXPECT_EQ(name.problem(), u"That name is taken."_s);
    name.setText(u"River2"_s);
    EXPECT_EQ(name.problem(), std::nullopt);
}
