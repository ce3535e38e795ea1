#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/ComboWeightMap.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "CorvanePersistence/store/JsonColumn.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>

using namespace corvane;

namespace {

using Map = std::map<std::string, double>;

// The readers' rules over a plain map, entry by entry in key order.
WeightedRange mapRange(const Map& map)
{
    WeightedRange range;
    for (const auto& [key, weight] : map)
        if (weight > 0)
            if (const auto combo = ComboCoding::combo(key))
                range.set(*combo, weight);
    return range;
}

// A random JSON object of weights in the forms other writers and hand edits leave: written
// keys, the other card order, other letter case, spaces, texts that are no combination and
// repeated keys, with weights in and out of 0...1, not numbers, and numbers that do not read.
std::string randomObject(std::mt19937& random)
{
    const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
    const char* weights[] = {"0", "-0.0", "0.25", "1", "1.5", "-3", "1e-400", "null", "2", "0.1", "1e400", "true"};
    const char* shapes[] = {"written", "written", "written", "swapped", "lower", "spaced", "junk", "escaped"};
    std::string text = "{";
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
        const std::string written = ComboCoding::string(HandCombo::fromIndex(static_cast<int>(random() % 40)));
        const std::string_view shape = pick(shapes);
        std::string key = written;
        if (shape == "swapped")
            key = written.substr(2) + written.substr(0, 2);
        else if (shape == "lower")
            key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        else if (shape == "spaced")
            key = " " + key + "\\t";
        else if (shape == "junk")
            key = pick(std::array{"Xx9c", "As", "", "AsAs", "\\u00e9"});
        else if (shape == "escaped")
            key = "\\u0041" + key.substr(1);
        text += fmt::format("{}{}\"{}\" : {}", i ? "," : "", random() % 2 ? " " : "", key, pick(weights));
    }
    return text + (random() % 4 ? "}" : "} ");
}

} // namespace

// The dense form holds exactly what a map of the same JSON holds: it reads the same texts,
// writes the same bytes, answers the same entries and gives readers the same range.
TEST(ComboWeightMap, HoldsWhatAMapOfTheSameJsonHolds)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = randomObject(random);
        SCOPED_TRACE(text);
        Map map;
        const bool mapReads = JsonColumn::read(text, map);
        const auto dense = ComboWeightMap::fromJson(text);
        ASSERT_EQ(dense.has_value(), mapReads);
        if (!dense)
            continue;
        EXPECT_EQ(dense->json(), JsonColumn::write(map));
        EXPECT_EQ(JsonColumn::write(dense->entries()), JsonColumn::write(map));
        EXPECT_EQ(dense->size(), map.size());
        EXPECT_EQ(dense->empty(), map.empty());
        for (const auto& [key, weight] : map)
            EXPECT_EQ(JsonColumn::write(std::vector{dense->at(key)}), JsonColumn::write(std::vector{weight})) << key;
        EXPECT_EQ(dense->weightedRange(), mapRange(map));
        EXPECT_EQ(ComboWeightMap(map).json(), dense->json());
    }
}

TEST(ComboWeightMap, WrittenFormOfARangeAndEquality)
{
    WeightedRange range;
    range.set(*ComboCoding::combo("AcAs"), 0.5);
    range.set(*ComboCoding::combo("2d2c"), 1);
    const ComboWeightMap written(range);
    EXPECT_EQ(written.json(), "{\"2c2d\":1,\"AcAs\":0.5}");
    EXPECT_EQ(written, (ComboWeightMap{{"AcAs", 0.5}, {"2c2d", 1}}));
    EXPECT_NE(written, (ComboWeightMap{{"AcAs", 0.5}, {"2c2d", 1}, {"asac", 1}}));
    EXPECT_NE(written, (ComboWeightMap{{"AcAs", 0.5}}));
    EXPECT_NE((ComboWeightMap{{"AcAs", std::nan("")}}), (ComboWeightMap{{"AcAs", std::nan("")}}));
    EXPECT_EQ(ComboWeightMap(), ComboWeightMap(WeightedRange{}));
    EXPECT_THROW(written.at("AsAc"), std::out_of_range);
    EXPECT_EQ(written.weightedRange(), range);
}

// A seat's weight map keeps every entry, whatever its key or weight, through a copy of its
// spot and a rewrite of its record: in the form the store writes, byte for byte.
TEST(ComboWeightMap, AStoredMapKeepsEveryEntryThroughACopyAndARewrite)
{
    storetest::TemporaryFolder folder;
    const auto file = folder.path("Corvane.store");
    const std::string stored = "{\" AsKd\\u0009\":0.5,\"AcAs\":1,\"KdAs\":0,\"Qs\":-1,\"Xx9c\":2,\"ahkh\":null}";
    {
        auto container = PersistenceController::container(false, file);
        auto spot = std::make_shared<SpotModel>();
        container->mainContext().insert(spot);
        spot->setMembers(std::vector{std::make_shared<SpotMemberModel>(
            Uuid::random(), 0, SpotMemberModel::ComboWeights{}, std::map<std::string, std::string>{})});
        container->mainContext().save();
    }
    storetest::execute(file, "UPDATE ZSPOTMEMBERMODEL SET ZCOMBOWEIGHTS = '" + stored + "'");
    {
        auto container = PersistenceController::container(false, file);
        auto& context = container->mainContext();
        const auto spot = context.fetch<SpotModel>().at(0);
        const auto& seat = spot->members()->front();
        EXPECT_EQ(seat->comboWeights().size(), 6u);
        EXPECT_EQ(seat->comboWeights().weightedRange(), (ComboWeightMap{{"AcAs", 1}, {"AsKd", 0.5}}).weightedRange());
        context.insert(RecordCreation::duplicateSpot(*spot, StoreDate{}));
        seat->setPersistentBackingData(seat->persistentBackingData());
        context.save();
    }
    EXPECT_EQ(storetest::query(file, "SELECT ZCOMBOWEIGHTS FROM ZSPOTMEMBERMODEL"),
              (std::vector<std::vector<std::string>>{{stored}, {stored}}));
}
