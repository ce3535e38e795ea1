/*
 * Checks how imported hands are gathered into uploads, one for each pair of file and current
 * folder, and which side cards the home screen shows. UploadsTestLibrary builds spots and import
 * records side by side; uploads() first maps spots to their folders and then groups the records by
 * that map. Record order matters, because it settles ties between hands of the same date.
 */
#include "Corvane/home/HomeHandHistories.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
using Upload = HomeHandHistories::Upload;

namespace {

StoreDate uploadsTestAt(int hours)
{
    return StoreDate{} + std::chrono::hours(24 * 365 * 50 + hours);
}

// Spots made from imported hands, with their records in the order the store returns them.
struct UploadsTestLibrary {
    HomeFoldersQuery::Folders folders;
    HomeFoldersQuery::Spots spots;
    HomeHandHistories::Records records;

    // Registers the folder as well as creating it. A folder made without this call is unknown to
    // the query, which is how the deleted folder below is set up.
    std::shared_ptr<FolderModel> folder(const std::string& name)
    {
        folders.push_back(std::make_shared<FolderModel>(Uuid::random(), name, 0, uploadsTestAt(0), 1));
        return folders.back();
    }

    // Each record carries the same "h" text, so hands are counted per record and not merged by it.
    // The spot and the lists share one record object.
    std::shared_ptr<SpotModel> hand(const std::string& file, const std::shared_ptr<FolderModel>& in, int handHour,
                                    int importHour, const std::string& title = "Game")
    {
        auto record = std::make_shared<SpotImportMeta>(file, "h", title, "cash", uploadsTestAt(handHour),
                                                       uploadsTestAt(importHour));
        auto spot = std::make_shared<SpotModel>();
        spot->setImportMeta(record);
        if (in)
            spot->setFolderID(in->id());
        spots.push_back(spot);
        records.push_back(record);
        return spot;
    }

    // The folder map is rebuilt on each call, so a spot moved after its import is grouped under
    // its new folder.
    std::vector<Upload> uploads(std::size_t limit = 10) const
    {
        return HomeHandHistories::uploads(records, limit, HomeHandHistories::folderIDs(folders, spots));
    }
};

} // namespace

TEST(HomeHandHistories, OneFileInOneFolderIsOneUploadCountingEveryImportOfIt)
{
    UploadsTestLibrary library;
    const auto cash = library.folder("Cash");
    library.hand("session.txt", cash, 5, 10, "Early");
    library.hand("session.txt", cash, 7, 10, "Latest");
    library.hand("session.txt", cash, 7, 10, "Same date, later in the list");
    library.hand("session.txt", cash, 6, 20, "Imported again");
    // The title comes from the newest hand date, 7, and the first record in the list wins the tie.
    // The import date is the newest of all, 20, even though that record's hand date is only 6.
    EXPECT_EQ(library.uploads(),
              (std::vector<Upload>{{"session.txt", cash->id(), "Latest", uploadsTestAt(7), uploadsTestAt(20), 4}}));
}

TEST(HomeHandHistories, TheSameFileInTwoFoldersIsTwoUploadsAndADeletedFolderIsLoose)
{
    UploadsTestLibrary library;
    const auto cash = library.folder("Cash");
    const auto mtt = library.folder("MTT");
    library.hand("a.txt", cash, 1, 3);
    const auto moved = library.hand("a.txt", cash, 1, 2);
    library.hand("a.txt", nullptr, 1, 1);
    const auto gone = std::make_shared<FolderModel>(Uuid::random(), "Gone", 0, uploadsTestAt(0), 1);
    library.hand("a.txt", gone, 1, 1);
    // Moved after the import, so the second record must follow the spot to MTT. The spot with no
    // folder and the one in the unregistered folder merge into a single loose upload of 2.
    moved->setFolderID(mtt->id());
    const auto uploads = library.uploads();
    EXPECT_EQ(uploads, (std::vector<Upload>{{"a.txt", cash->id(), "Game", uploadsTestAt(1), uploadsTestAt(3), 1},
                                            {"a.txt", mtt->id(), "Game", uploadsTestAt(1), uploadsTestAt(2), 1},
                                            {"a.txt", std::nullopt, "Game", uploadsTestAt(1), uploadsTestAt(1), 2}}));
    // A NUL separates the file name from the folder ID; a loose upload's ID ends right after it.
    EXPECT_EQ(uploads[0].id(), std::string("a.txt") + '\0' + cash->id().uuidString());
    EXPECT_EQ(uploads[2].id(), std::string("a.txt") + '\0');
}

TEST(HomeHandHistories, EqualDatesPutTheLooseUploadFirstAndHomeKeepsTheNewestThree)
{
    UploadsTestLibrary library;
    const auto cash = library.folder("Cash");
    library.hand("b.txt", cash, 1, 5);
    library.hand("b.txt", nullptr, 1, 5);
    library.hand("c.txt", nullptr, 2, 5);
    // Has the newest hand, 9, but the oldest import, 1, so it sorts last and a limit of three cuts
    // it. Among the equal imports, c.txt leads with hand date 2.
    library.hand("old.txt", nullptr, 9, 1);
    std::vector<std::string> ids;
    for (const Upload& upload : library.uploads(3))
        ids.push_back(upload.id());
    EXPECT_EQ(ids, (std::vector<std::string>{std::string("c.txt") + '\0', std::string("b.txt") + '\0',
                                             std::string("b.txt") + '\0' + cash->id().uuidString()}));
    EXPECT_TRUE(library.uploads(0).empty());
}

TEST(HomeSideCard, SearchingShowsTheRangesCardOnlyWithAMatchingRange)
{
    using Cards = std::vector<HomeSideCard>;
    // Ranges drop out only when searching without a matching range; the other combinations keep
    // both cards.
    EXPECT_EQ(HomeSideCard::shown(true, false), Cards{HomeSideCard::handHistories});
    EXPECT_EQ(HomeSideCard::shown(true, true), (Cards{HomeSideCard::ranges, HomeSideCard::handHistories}));
    EXPECT_EQ(HomeSideCard::shown(false, false), (Cards{HomeSideCard::ranges, HomeSideCard::handHistories}));
    EXPECT_EQ(HomeSideCard::fromRawValue(u"handHistories"_s), HomeSideCard::handHistories);
    EXPECT_EQ(HomeSideCard::fromRawValue(u"Ranges"_s), std::nullopt);
}
