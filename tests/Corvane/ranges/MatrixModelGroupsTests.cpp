/*
 * Checks what the matrix model does with its groups: creating, deleting, locking, colouring,
 * opening and reordering them and changing their cells, along with the undo steps this leaves. The
 * tests act on the fixture's model, read the groups back in list order, and then count steps or go
 * through undo and redo. List order matters, since the earlier group decides a cell that two
 * groups share. Changes made under one coalesce key or inside one gesture form a single step, so
 * tests clear the key where the next change must stand alone.
 */
#include "Corvane/ranges/MatrixModel.h"
#include "tests/Corvane/ranges/MatrixModelTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

class MatrixModelGroups : public EditingTest {
protected:
    // Groups "Group 1" ... over one pair each, made through the model.
    std::vector<Uuid> make(int count)
    {
        std::vector<Uuid> ids;
        // Cells are numbered row by row, 13 to a row, so steps of 14 go down the diagonal: 0 is
        // AA, 14 is KK. No two of these groups share a cell.
        for (int i = 0; i < count; ++i)
            ids.push_back(model.createGroup({i * 14}).id);
        return ids;
    }

    std::vector<QString> names() const
    {
        std::vector<QString> list;
        for (const RangeGroup& g : model.groups())
            list.push_back(g.name);
        return list;
    }

    // Looks the group up on each call, so after a move or an undo it gives whichever group is at
    // that place now.
    const RangeGroup& at(int index) const { return model.groups()[std::size_t(index)]; }
};

} // namespace

TEST_F(MatrixModelGroups, NewGroupsTakeTheFreeNameAndANeverUsedColour)
{
    const std::vector<Uuid> ids = make(3);
    EXPECT_EQ(names(), (std::vector<QString>{u"Group 1"_s, u"Group 2"_s, u"Group 3"_s}));
    // The deletion frees the name but not the colour. The three groups used colours 0 to 2, so the
    // new one is called Group 2 and gets colour 3.
    model.deleteGroup(ids[1]);
    const RangeGroup fourth = model.createGroup({AKs});
    EXPECT_EQ(fourth.name, u"Group 2"_s);
    EXPECT_EQ(fourth.colorIndex, 3);
    EXPECT_EQ(fourth.frequency, 1.0);
    EXPECT_EQ(fourth.suitRule, SuitRule{});
    EXPECT_FALSE(fourth.isHighlighted || fourth.isCollapsed || fourth.isLocked);
    EXPECT_EQ(model.groups().back(), fourth);
    EXPECT_EQ(model.nextColorIndex(), 4);
    // Cells that belong to a group do not enter weighted(), even though the group has a frequency
    // of 1.
    EXPECT_TRUE(model.weighted().isEmpty());

    // Undo takes it away; redo brings back the same group, and the next colour stays above it.
    undo.undo();
    EXPECT_EQ(model.groups().size(), 2u);
    EXPECT_EQ(model.nextColorIndex(), 4);
    undo.redo();
    EXPECT_EQ(model.groups().back(), fourth);
    undo.undo();
    undo.undo(); // the deletion
    EXPECT_EQ(names(), (std::vector<QString>{u"Group 1"_s, u"Group 2"_s, u"Group 3"_s}));
    // Undoing a creation does not give its colour back: 3 was taken by the group just undone, so
    // this one gets 4.
    EXPECT_EQ(model.createGroup({}).colorIndex, 4);
}

TEST_F(MatrixModelGroups, TheEarlierGroupDecidesSharedCells)
{
    fill(AA, 0.2);
    const Uuid first = model.createGroup({AA, KK}).id;
    model.setGroupFrequency(0.5, first);
    const Uuid second = model.createGroup({AA}).id;
    model.setGroupFrequency(0.9, second);
    // AA stays a member of the second group while the first decides its weight. Deleting the first
    // therefore passes the cell on at 0.9 with no change of membership.
    EXPECT_EQ(at(1).cells, (std::set<int>{AA}));
    EXPECT_EQ(model.cellWeights(0, 0), (MatrixModel::CellWeights{6, 6, true, 0.5}));
    EXPECT_EQ(mirror->cell(1, 1).weight, 0.5);
    // The painted weight stays as it was beneath the groups and counts again once both are
    // deleted.
    EXPECT_EQ(weightOf(AA), 0.2);

    model.deleteGroup(first);
    EXPECT_EQ(model.cellWeights(0, 0).mean, 0.9);
    model.deleteGroup(second);
    EXPECT_DOUBLE_EQ(model.cellWeights(0, 0).mean, 0.2);
}

TEST_F(MatrixModelGroups, FrequencyIsHeldToZeroToOneAndASliderDragIsOneStep)
{
    const Uuid id = make(1)[0];
    struct Case {
        double given;
        double stored;
    };
    for (const Case c :
         {Case{1.7, 1}, Case{-0.2, 0}, Case{0.35, 0.35}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        model.setGroupFrequency(c.given, id);
        EXPECT_EQ(at(0).frequency, c.stored) << c.given;
    }
    EXPECT_EQ(undo.undoActionName(), u"Group Frequency"_s);

    undo.removeAll();
    // Successive changes under the same key share one undo step, so the three values of the drag
    // count once.
    const QString key = u"freq-"_s + QString::fromStdString(id.uuidString());
    for (const double f : {0.1, 0.2, 0.3})
        model.setGroupFrequency(f, id, key);
    EXPECT_EQ(steps(), 1);
    model.setLastCoalesceKey(std::nullopt); // the slider was let go
    model.setGroupFrequency(0.4, id, key);
    EXPECT_EQ(steps(), 2);
    undo.undo();
    undo.undo();
    // The NaN case was the last to set the frequency before the history was cleared, so 0 is where
    // the two undos end.
    EXPECT_EQ(at(0).frequency, 0.0);
}

TEST_F(MatrixModelGroups, WhatALockedGroupRefusesSkipsAndAllows)
{
    struct Case {
        const char* operation;
        std::function<void(MatrixModel&, const Uuid&)> call;
        // A refused call emits paintRefusalChanged and names the group in paintRefusal. A call
        // with both flags false, such as the frequency, is ignored without a signal.
        bool refused;
        bool changes;
    };
    const std::vector<Case> cases{
        {"delete", [](MatrixModel& m, const Uuid& g) { m.deleteGroup(g); }, true, false},
        {"toggle membership", [](MatrixModel& m, const Uuid& g) { m.toggleMembership(3, 3, g); }, true, false},
        {"set membership", [](MatrixModel& m, const Uuid& g) { m.setMembership({40}, g, true); }, true, false},
        {"add cells", [](MatrixModel& m, const Uuid& g) { m.addCells({40}, g); }, true, false},
        {"frequency", [](MatrixModel& m, const Uuid& g) { m.setGroupFrequency(0.5, g); }, false, false},
        {"suit rule",
         [](MatrixModel& m, const Uuid& g) {
             m.setSuitRule({SuitRuleScope::excludes, {Suit::clubs}, {}}, g);
         },
         false, false},
        {"activate", [](MatrixModel& m, const Uuid& g) { m.toggleActive(g); }, false, false},
        {"rename", [](MatrixModel& m, const Uuid& g) { m.renameGroup(g, u"Kept"_s); }, false, true},
        {"move", [](MatrixModel& m, const Uuid& g) { m.moveGroup(g, m.groups()[1].id); }, false, true},
        {"hide colour", [](MatrixModel& m, const Uuid& g) { m.setHighlighted(true, g); }, false, true},
        {"unlock", [](MatrixModel& m, const Uuid& g) { m.setLocked(false, g); }, false, true},
        {"unlock all", [](MatrixModel& m, const Uuid&) { m.toggleAllLocks(); }, false, true},
        {"show all colours", [](MatrixModel& m, const Uuid&) { m.toggleAllColors(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        RangeGroup locked = group(u"Locked", {AA, KK}, true);
        // Locked as well, because toggleAllLocks unlocks only when no group is unlocked. With this
        // one unlocked, the "unlock all" case would lock instead and change the wrong group.
        RangeGroup other = group(u"Other", {}, true);
        model.installGroups({locked, other});
        undo.removeAll();
        int refusals = 0;
        const auto connection = QObject::connect(&model, &MatrixModel::paintRefusalChanged, [&] { ++refusals; });
        const std::vector<RangeGroup> before = model.groups();
        c.call(model, locked.id);
        // The slot holds a reference to this round's counter, so it must be disconnected before
        // the counter goes out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(model.paintRefusal()->groupName, u"Locked"_s);
        }
        EXPECT_EQ(model.groups() != before, c.changes);
        EXPECT_EQ(model.activeGroupID(), std::nullopt);
        // Steps are checked only where nothing changed, since a change need not record one:
        // showing or hiding colours does not.
        if (!c.changes) {
            EXPECT_EQ(steps(), 0);
        }
    }
}

TEST_F(MatrixModelGroups, LockAllAndUnlockAll)
{
    // Without groups there is nothing to lock, so no step is recorded.
    model.toggleAllLocks();
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(model.anyGroupUnlocked());

    const std::vector<Uuid> ids = make(3);
    model.setLocked(true, ids[2]);
    EXPECT_EQ(undo.undoActionName(), u"Lock Group"_s);
    EXPECT_TRUE(model.anyGroupUnlocked());
    // Two groups are still unlocked here, and one would be enough to make the switch lock them
    // all. The next call finds every group locked and unlocks them.
    model.toggleAllLocks();
    EXPECT_EQ(undo.undoActionName(), u"Lock All"_s);
    EXPECT_TRUE(at(0).isLocked && at(1).isLocked && at(2).isLocked);
    EXPECT_FALSE(model.anyGroupUnlocked());
    model.toggleAllLocks();
    EXPECT_EQ(undo.undoActionName(), u"Unlock All"_s);
    EXPECT_FALSE(at(0).isLocked || at(1).isLocked || at(2).isLocked);
    model.setLocked(false, ids[0]);
    EXPECT_EQ(undo.undoActionName(), u"Unlock Group"_s);
}

TEST_F(MatrixModelGroups, ShowingAndHidingEveryColourLeavesNoStep)
{
    EXPECT_FALSE(model.anyColorHidden());
    const std::vector<Uuid> ids = make(3);
    undo.removeAll();
    // New groups start with their colour hidden.
    EXPECT_TRUE(model.anyColorHidden());
    model.toggleAllColors();
    EXPECT_FALSE(model.anyColorHidden());
    model.toggleAllColors();
    EXPECT_TRUE(!at(0).isHighlighted && !at(1).isHighlighted && !at(2).isHighlighted);
    model.setHighlighted(true, ids[0]);
    model.setHighlighted(true, ids[1]);
    model.toggleAllColors(); // one still hidden: show them all
    EXPECT_TRUE(at(0).isHighlighted && at(1).isHighlighted && at(2).isHighlighted);
    EXPECT_EQ(steps(), 0);
}

TEST_F(MatrixModelGroups, TheActiveGroupComesWithItsOpenCard)
{
    const std::vector<Uuid> ids = make(2);
    model.toggleActive(ids[0]);
    EXPECT_EQ(model.openGroupID(), ids[0]);
    EXPECT_EQ(model.activeGroupID(), ids[0]);
    // The second toggle ends the active state but leaves the card open.
    model.toggleActive(ids[0]);
    EXPECT_EQ(model.activeGroupID(), std::nullopt);
    EXPECT_EQ(model.openGroupID(), ids[0]);

    model.toggleActive(ids[0]);
    model.toggleOpen(ids[1]); // opening another card ends the active group
    EXPECT_EQ(model.openGroupID(), ids[1]);
    EXPECT_EQ(model.activeGroupID(), std::nullopt);
    model.toggleOpen(ids[1]);
    EXPECT_EQ(model.openGroupID(), std::nullopt);

    model.toggleActive(ids[1]);
    model.setOpenGroup(ids[1]); // the same card: the group stays active
    EXPECT_EQ(model.activeGroupID(), ids[1]);
    // A locked group cannot stay active, but its card may stay open.
    model.setLocked(true, ids[1]);
    EXPECT_EQ(model.activeGroupID(), std::nullopt);
    EXPECT_EQ(model.openGroupID(), ids[1]);
    // Two creations and one lock; opening cards and activating groups record nothing.
    EXPECT_EQ(steps(), 3);
}

TEST_F(MatrixModelGroups, UndoDropsAnActiveGroupThatIsGoneOrLocked)
{
    const std::vector<Uuid> ids = make(1);
    model.toggleActive(ids[0]);
    // The group no longer exists after this, so neither the active nor the open id may keep
    // pointing to it.
    undo.undo(); // the creation
    EXPECT_EQ(model.activeGroupID(), std::nullopt);
    EXPECT_EQ(model.openGroupID(), std::nullopt);

    undo.redo();
    model.setLocked(true, ids[0]);
    model.setLocked(false, ids[0]);
    model.toggleActive(ids[0]);
    // Reverts the unlocking. The group still exists, so only the active state ends and the card
    // stays open.
    undo.undo(); // back to locked
    EXPECT_EQ(model.activeGroupID(), std::nullopt);
    EXPECT_EQ(model.openGroupID(), ids[0]);
    EXPECT_TRUE(at(0).isLocked);
}

TEST_F(MatrixModelGroups, MovingAGroupPutsItAtTheTargetsPlace)
{
    model.installGroups({group(u"A", {}), group(u"B", {}), group(u"C", {}), group(u"D", {})});
    const auto order = [this] {
        QString text;
        for (const RangeGroup& g : model.groups())
            text += g.name;
        return text;
    };
    // The moved group takes the target's index, so it lands behind the target when moved down and
    // ahead of it when moved up: A onto C gives BCAD, and D onto B below gives ADBC.
    model.moveGroup(at(0).id, at(2).id);
    EXPECT_EQ(order(), u"BCAD"_s);
    model.setLastCoalesceKey(std::nullopt);
    model.installGroups({group(u"A", {}), group(u"B", {}), group(u"C", {}), group(u"D", {})});
    model.moveGroup(at(3).id, at(1).id);
    EXPECT_EQ(order(), u"ADBC"_s);
    model.setLastCoalesceKey(std::nullopt);

    // One drag across the three others is one step.
    undo.removeAll();
    const Uuid dragged = at(0).id;
    // Each round aims at the group now at that index: ADBC becomes DABC, then DBAC, then DBCA. The
    // moves share one step because the key is not cleared between them.
    for (int target = 1; target < 4; ++target)
        model.moveGroup(dragged, at(target).id);
    model.setLastCoalesceKey(std::nullopt); // dropped
    EXPECT_EQ(order(), u"DBCA"_s);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Reorder Groups"_s);
    // Moving a group onto itself changes nothing, so no step is added.
    model.moveGroup(dragged, dragged);
    EXPECT_EQ(steps(), 1);
    undo.undo();
    EXPECT_EQ(order(), u"ADBC"_s);
}

TEST_F(MatrixModelGroups, MembershipChangesOnlyWhatDiffers)
{
    const Uuid id = make(1)[0];
    undo.removeAll();
    // Adding a cell already in the group, removing one that is not, and passing no cells all leave
    // the membership as it was, and none records a step.
    model.setMembership({AA}, id, true);
    model.setMembership({KK}, id, false);
    model.setMembership({}, id, true);
    EXPECT_EQ(steps(), 0);

    model.toggleMembership(1, 1, id);
    EXPECT_EQ(at(0).cells, (std::set<int>{AA, KK}));
    EXPECT_EQ(undo.undoActionName(), u"Group Membership"_s);
    model.toggleMembership(0, 0, id);
    EXPECT_EQ(at(0).cells, (std::set<int>{KK}));

    // A membership drag is one step under its gesture.
    model.openGesture(u"Group Membership"_s);
    for (const int cell : {1, 2, 3})
        model.setMembership({cell}, id, true);
    model.closeGesture();
    // Two toggles and one gesture, whose three calls count as one step.
    EXPECT_EQ(steps(), 3);
    // KK has six combinations, and cells 1 to 3 are suited hands with four each, which makes 18.
    EXPECT_EQ(model.composed().size(), 6 + 3 * 4);

    model.addCells({13, 26}, id);
    EXPECT_EQ(at(0).cells, (std::set<int>{1, 2, 3, 13, KK, 26}));
    EXPECT_EQ(undo.undoActionName(), u"Add to Group"_s);
    // The first undo takes back cells 13 and 26 together, the second the whole drag.
    undo.undo();
    undo.undo();
    EXPECT_EQ(at(0).cells, (std::set<int>{KK}));
}

TEST_F(MatrixModelGroups, EachOperationsUndoName)
{
    const std::vector<Uuid> ids = make(2);
    struct Case {
        const char16_t* name;
        std::function<void()> call;
    };
    // The cases run in order on one model and build on each other: "Unlock Group" needs the lock
    // before it, "Unlock All" needs "Lock All", and the deletion comes last because earlier cases
    // use ids[0].
    const std::vector<Case> cases{
        {u"Create Group", [&] { model.createGroup({5}); }},
        {u"Rename Group", [&] { model.renameGroup(ids[0], u"Value"_s); }},
        {u"Group Frequency", [&] { model.setGroupFrequency(0.25, ids[0]); }},
        {u"Suit Rule",
         [&] {
             model.setSuitRule({SuitRuleScope::highCard, {Suit::spades}, {}}, ids[0]);
         }},
        {u"Lock Group", [&] { model.setLocked(true, ids[1]); }},
        {u"Unlock Group", [&] { model.setLocked(false, ids[1]); }},
        {u"Group Membership", [&] { model.toggleMembership(4, 4, ids[0]); }},
        {u"Add to Group", [&] { model.addCells({6}, ids[0]); }},
        {u"Reorder Groups", [&] { model.moveGroup(ids[1], ids[0]); }},
        {u"Lock All", [&] { model.toggleAllLocks(); }},
        {u"Unlock All", [&] { model.toggleAllLocks(); }},
        {u"Delete Group", [&] { model.deleteGroup(ids[0]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const std::vector<RangeGroup> before = model.groups();
        const int stepsBefore = steps();
        c.call();
        EXPECT_EQ(steps(), stepsBefore + 1);
        EXPECT_EQ(undo.undoActionName(), QString::fromUtf16(c.name));
        const std::vector<RangeGroup> after = model.groups();
        undo.undo();
        EXPECT_EQ(model.groups(), before);
        // Ending on redo leaves the change in place for the next case.
        undo.redo();
        EXPECT_EQ(model.groups(), after);
    }
    // The reorder put Group 2 ahead of the first group, which was then deleted under its new name.
    EXPECT_EQ(at(0).name, u"Group 2"_s);
}

TEST_F(MatrixModelGroups, InstallingAListResetsTheColoursAndTheCards)
{
    const std::vector<Uuid> ids = make(4);
    model.toggleActive(ids[2]);
    undo.removeAll();
    RangeGroup stored = group(u"Stored", {AA});
    stored.colorIndex = 1;
    stored.frequency = 0.5;
    model.installGroups({stored});
    // Follows the installed group's colour 1, not the four colours used before. An empty list
    // starts again at 0.
    EXPECT_EQ(model.nextColorIndex(), 2);
    EXPECT_EQ(model.activeGroupID(), std::nullopt);
    EXPECT_EQ(model.openGroupID(), std::nullopt);
    // Six combinations of AA at 0.5 each.
    EXPECT_EQ(model.totalWeight(), 3.0);
    // Installing replaces the list without a step, so undo cannot bring the earlier groups back.
    EXPECT_EQ(steps(), 0);
    model.installGroups({});
    EXPECT_EQ(model.nextColorIndex(), 0);
}
