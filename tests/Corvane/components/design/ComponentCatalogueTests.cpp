/*
 * Pins down the catalogue's contents: which entries each group holds, in what order, with which
 * states, and how groups are read from text. The lists are compared whole, so adding, renaming or
 * moving an entry means updating the expected names and counts here.
 */
#include "Corvane/components/design/ComponentCatalogue.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::ComponentCatalogue;
using namespace Qt::StringLiterals;

namespace {

// Reduces entries to their names and keeps their order, so a failed comparison prints short lists.
QStringList names(const std::vector<Entry>& entries)
{
    QStringList list;
    for (const Entry& entry : entries)
        list << entry.name;
    return list;
}

} // namespace

TEST(ComponentCatalogue, GroupsHoldTheirEntriesInCatalogueOrder)
{
    const std::vector<Entry> controls = entries(Group::macControls);
    const std::vector<Entry> pieces = entries(Group::pieces);
    const std::vector<Entry> patterns = entries(Group::patterns);
    EXPECT_EQ(controls.size(), 6u);
    EXPECT_EQ(pieces.size(), 8u);
    EXPECT_EQ(patterns.size(), 5u);
    EXPECT_EQ(names(controls), (QStringList{u"PushButton"_s, u"PopUpButton"_s, u"SegmentedControl"_s, u"TextField"_s,
                                            u"Slider"_s, u"Toggle"_s}));
    EXPECT_EQ(names(pieces), (QStringList{u"Block"_s, u"CastChip"_s, u"TabStrip"_s, u"GridCell"_s, u"PlayingCard"_s,
                                          u"FilterPill"_s, u"AnalysisRow"_s, u"EquityResult"_s}));
    EXPECT_EQ(names(patterns), (QStringList{u"Banner"_s, u"Note"_s, u"Toast"_s, u"Confirmation"_s, u"Coach mark"_s}));

    // The groups add up to 6 + 8 + 5 = 19, and the full list must be the three groups joined in
    // this order, without gaps or duplicates.
    ASSERT_EQ(all().size(), 19u);
    QStringList inOrder = names(controls) + names(pieces) + names(patterns);
    EXPECT_EQ(names(all()), inOrder);
    for (const Entry& entry : all()) {
        EXPECT_TRUE(entry.built) << entry.name.toStdString();
        EXPECT_FALSE(entry.states.isEmpty()) << entry.name.toStdString();
    }
}

TEST(ComponentCatalogue, StatesKeepTheirSymbols)
{
    // Returns a copy, or a default entry when the name is unknown. The callers use last(), which
    // needs a list that is not empty, so they must ask for names that exist.
    const auto find = [](const QString& name) {
        for (const Entry& entry : all())
            if (entry.name == name)
                return entry;
        return Entry{};
    };
    EXPECT_EQ(find(u"PlayingCard"_s).states.last(), u"a dead card's \u2715"_s);
    EXPECT_EQ(find(u"Note"_s).states.last(), u"with \u24D8"_s);
    EXPECT_EQ(find(u"TextField"_s).states.size(), 7);
}

TEST(ComponentCatalogue, EntriesShareIdentityByNameButCompareOnEveryField)
{
    // The two entries differ only in their states, which is enough to make them unequal while the
    // id stays the same.
    const Entry a{u"Toast"_s, Group::patterns, {u"something happened"_s}, true};
    const Entry b{u"Toast"_s, Group::patterns, {u"nothing happened"_s}, true};
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
}

TEST(ComponentCatalogue, GroupsReadOnlyTheirExactRawValues)
{
    // Each group must survive the round trip through its text. The lines after it show that
    // reading is strict: a lower-case first letter, a trailing space or an empty string gives no
    // group.
    for (Group group : allGroups)
        EXPECT_EQ(groupFromRawValue(rawValue(group)), group);
    EXPECT_EQ(groupFromRawValue(u"Patterns"), Group::patterns);
    EXPECT_EQ(groupFromRawValue(u"patterns"), std::nullopt);
    EXPECT_EQ(groupFromRawValue(u"The Mac's own controls"), Group::macControls);
    EXPECT_EQ(groupFromRawValue(u"Corvane's pieces "), std::nullopt);
    EXPECT_EQ(groupFromRawValue(u""), std::nullopt);
}
