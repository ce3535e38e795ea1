/*
 * Works group cards through their widgets: clicks, double-clicks, typed names and tooltip events
 * go in at the card, and the outcome is read back from the model, the card's line and the undo
 * steps. The fixture finds a card and its group by the same id, so the tests can hold what is
 * shown against what is stored. The model has one open group and one group being edited, and the
 * tests pin how opening, closing and locking move these two. The header's cutting of long texts is
 * checked apart from the widgets, by calling its static layout function with chosen widths.
 */
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/views/ranges/GroupCardView.h"
#include "tests/Corvane/views/ranges/GroupsTestSupport.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace groupcardtest {

class GroupCardViewTest : public groupstest::GroupsFixture {
protected:
    // Clicks 4 in from the title's left edge at half its height, then runs layOut() so that
    // callers can read the card straight away.
    void clickTitle(const Uuid& id)
    {
        QAbstractButton* title = card(id).titlePart();
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(4, title->height() / 2));
        layOut();
    }

    // A double-click on the name, then the text typed over the selected name.
    QLineEdit* rename(const Uuid& id, const QString& typed)
    {
        // The double-click has to land on the name, so its point comes from the card's current
        // header layout and not from a fixed position.
        GroupCardView& view = card(id);
        QTest::mouseDClick(view.titlePart(), Qt::LeftButton, {}, view.headerLayout().name.center().toPoint());
        EXPECT_TRUE(view.isRenaming());
        auto* editor = qobject_cast<QLineEdit*>(view.nameField()->editor());
        EXPECT_EQ(editor->text(), group(id).name);
        QTest::keyClicks(editor, typed);
        // The typed text is not committed yet: the caller decides whether Return, Escape or a
        // click elsewhere ends the renaming.
        return editor;
    }
};

// The model holds at most one open and one active group, and the cards follow it. Opening the
// second group must therefore close the first card and end its editing, though nothing on the
// first card was clicked.
TEST_F(GroupCardViewTest, TheTitleOpensAndClosesTheCardAndAnotherCardEndsTheEditing)
{
    const std::vector<Uuid> ids = addGroups(2);
    GroupCardView& first = card(ids[0]);
    EXPECT_EQ(first.titlePart()->accessibleDescription(), u"Open this group"_s);
    clickTitle(ids[0]);
    EXPECT_EQ(model().openGroupID(), ids[0]);
    // The editors exist only while the card is open, so the pointer itself tells the state. It is
    // null again once the other card opens.
    EXPECT_NE(first.frequencyEditor(), nullptr);
    EXPECT_EQ(first.titlePart()->accessibleDescription(), u"Close this group"_s);

    QTest::mouseClick(first.editButton(), Qt::LeftButton);
    EXPECT_EQ(model().activeGroupID(), ids[0]);
    EXPECT_TRUE(first.line().isEditing);
    EXPECT_TRUE(first.editButton()->spec().isOn);
    ASSERT_NE(first.note(), nullptr);
    EXPECT_EQ(first.note()->spec().text, u"Click hands on the grid to add or remove them. Esc when done."_s);
    // Pressed again, the editing and its marks end.
    QTest::mouseClick(first.editButton(), Qt::LeftButton);
    EXPECT_EQ(model().activeGroupID(), std::nullopt);
    EXPECT_FALSE(first.editButton()->spec().isOn);
    EXPECT_EQ(first.note(), nullptr);

    // Editing is switched on again so that the click on the other title has something to end.
    QTest::mouseClick(first.editButton(), Qt::LeftButton);
    clickTitle(ids[1]);
    EXPECT_EQ(model().openGroupID(), ids[1]);
    EXPECT_EQ(model().activeGroupID(), std::nullopt);
    EXPECT_FALSE(first.line().isEditing);
    EXPECT_EQ(first.frequencyEditor(), nullptr);
    // Reached by Tab, the title shows the focus ring; Space and Return do what a click does.
    card(ids[1]).titlePart()->setFocus(Qt::TabFocusReason);
    const auto* ring = card(ids[1]).findChild<FocusRingOverlay*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isOn());
    // The group is open at this point, so Space closes it and Return opens it again.
    QTest::keyClick(card(ids[1]).titlePart(), Qt::Key_Space);
    EXPECT_EQ(model().openGroupID(), std::nullopt);
    QTest::keyClick(card(ids[1]).titlePart(), Qt::Key_Return);
    EXPECT_EQ(model().openGroupID(), ids[1]);
}

TEST_F(GroupCardViewTest, RenamingTrimsKeepsAnEmptyNameAndCommitsOnce)
{
    struct Case {
        QString typed;
        int key; // Return, Escape, or 0 for a click elsewhere
        QString name;
        std::vector<QString> steps;
    };
    // Blanks and tabs are trimmed at both ends before a name counts. A name of blanks alone trims
    // to nothing, so Group 1 stays and no undo step is made. Escape drops the typed text, while a
    // click elsewhere commits it just as Return does.
    const Case cases[] = {
        {u"  Squeezes \t"_s, Qt::Key_Return, u"Squeezes"_s, {u"Rename Group"_s}},
        {u"   "_s, Qt::Key_Return, u"Group 1"_s, {}},
        {u"Blinds"_s, Qt::Key_Escape, u"Group 1"_s, {}},
        {u"Blinds"_s, 0, u"Blinds"_s, {u"Rename Group"_s}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed.toStdString());
        // The expected results hold only from a fresh list: the first group has to be Group 1
        // again, with no step left from the case before.
        model().installGroups({});
        const std::vector<Uuid> ids = addGroups(2);
        QLineEdit* editor = rename(ids[0], test.typed);
        if (test.key != 0)
            QTest::keyClick(editor, Qt::Key(test.key));
        else
            QTest::mouseClick(&card(ids[1]), Qt::LeftButton, {}, QPoint(2, 2));
        // Queued events run before the checks, so that a late second commit, such as one from the
        // field losing its focus, would show as an extra undo step.
        QCoreApplication::processEvents();
        EXPECT_FALSE(card(ids[0]).isRenaming());
        EXPECT_EQ(group(ids[0]).name, test.name);
        EXPECT_EQ(card(ids[0]).line().name, test.name);
        EXPECT_EQ(undoSteps(), test.steps);
    }
}

// Locking ends the editing as well as changing the look. Unlocking brings the look and the buttons
// back but does not resume the editing: the active group stays empty.
TEST_F(GroupCardViewTest, LockingAnOpenGroupDimsItsEditorsAndEndsItsEditing)
{
    const std::vector<Uuid> ids = addGroups(1);
    clickTitle(ids[0]);
    GroupCardView& view = card(ids[0]);
    QTest::mouseClick(view.editButton(), Qt::LeftButton);
    ASSERT_TRUE(view.line().isEditing);
    EXPECT_EQ(view.lockButton()->accessibleName(), u"Lock this group"_s);

    QTest::mouseClick(view.lockButton(), Qt::LeftButton);
    EXPECT_TRUE(group(ids[0]).isLocked);
    EXPECT_EQ(view.lockButton()->accessibleName(), u"Unlock this group"_s);
    EXPECT_EQ(view.lockButton()->look().symbol, Symbol::lockFill);
    EXPECT_EQ(model().activeGroupID(), std::nullopt);
    EXPECT_DOUBLE_EQ(view.rowsOpacity(), 0.45);
    EXPECT_DOUBLE_EQ(view.actionsOpacity(), 0.45);
    // The dimmed parts are disabled too. The lock button must stay usable, because the second
    // click below unlocks the group with it.
    EXPECT_FALSE(view.editorRows()->isEnabled());
    EXPECT_FALSE(view.editButton()->spec().isEnabled);
    EXPECT_FALSE(view.deleteButton()->spec().isEnabled);
    EXPECT_EQ(view.deleteButton()->toolTip(), plainToolTip(u"Locked. Unlock to change this group."_s));
    ASSERT_NE(view.note(), nullptr);
    EXPECT_EQ(view.note()->spec().text, u"Locked. Unlock to change this group."_s);
    // Ending the editing adds no step of its own, so the lock stands alone in the history.
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Lock Group"_s});

    QTest::mouseClick(view.lockButton(), Qt::LeftButton);
    EXPECT_FALSE(group(ids[0]).isLocked);
    EXPECT_DOUBLE_EQ(view.rowsOpacity(), 1);
    EXPECT_DOUBLE_EQ(view.actionsOpacity(), 1);
    EXPECT_TRUE(view.editButton()->spec().isEnabled);
    EXPECT_EQ(view.note(), nullptr);
    EXPECT_EQ(model().activeGroupID(), std::nullopt);
}

TEST_F(GroupCardViewTest, TheColourButtonAndDeleteGoThroughTheModel)
{
    const std::vector<Uuid> ids = addGroups(2);
    GroupCardView& second = card(ids[1]);
    EXPECT_EQ(second.colorButton()->accessibleName(), u"Show this group's color on the grid"_s);
    QTest::mouseClick(second.colorButton(), Qt::LeftButton);
    EXPECT_TRUE(group(ids[1]).isHighlighted);
    EXPECT_EQ(second.colorButton()->look().symbol, Symbol::eyeFill);
    // Index 1 belongs to the second of the two groups.
    EXPECT_EQ(second.colorButton()->look().color, Palette::group(1));
    EXPECT_EQ(second.colorButton()->accessibleName(), u"Hide this group's color on the grid"_s);
    // Showing the colour changes the group but is not an undoable step, unlike the deletion below.
    EXPECT_TRUE(undoSteps().empty());

    clickTitle(ids[1]);
    QTest::mouseClick(card(ids[1]).deleteButton(), Qt::LeftButton);
    // The reference second must not be used from here on, since its card leaves the view along
    // with the group.
    layOut();
    EXPECT_EQ(order(), std::vector<Uuid>{ids[0]});
    EXPECT_EQ(view->cards().size(), 1);
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Delete Group"_s});
}

TEST_F(GroupCardViewTest, ANarrowHeaderCutsTheCountFirstThenTheName)
{
    const std::vector<Uuid> ids = addGroups(1);
    // The name has to be long enough to be cut at the narrowest width while still fitting at the
    // middle one.
    model().renameGroup(ids[0], u"Late position steals"_s);
    const GroupLine line = card(ids[0]).line();
    struct Case {
        double width;
        bool nameWhole;
        bool countWhole;
    };
    for (const double ws : {1.0, 1.5}) {
        // Widths are given at scale 1 and multiplied by ws, with the same outcome expected: 260
        // becomes 390 at 1.5, and the count is still the part that gives way while the name stays
        // whole.
        for (const Case& test : {Case{420, true, true}, Case{260, true, false}, Case{150, false, false}}) {
            SCOPED_TRACE(test.width * ws);
            const GroupCardView::HeaderLayout at = GroupCardView::headerLayout(line, test.width * ws, ws);
            // A cut text differs from the full one, so plain equality tells whether it was left
            // whole.
            EXPECT_EQ(at.nameText == line.name, test.nameWhole);
            EXPECT_EQ(at.countText == line.count, test.countWhole);
            // The frequency keeps its frame at the trailing edge, never cut.
            EXPECT_GE(at.frequency.width(), 38 * ws);
            EXPECT_DOUBLE_EQ(at.frequency.right(), test.width * ws);
            // Even when cut, the name, the count and the frequency follow one another from left to
            // right without overlapping.
            EXPECT_LE(at.name.right(), at.count.left());
            EXPECT_LE(at.count.right(), at.frequency.left());
        }
    }
}

// One button carries three tips and picks between them by the point in the event, so each point is
// taken from the middle of a part in the header layout.
TEST_F(GroupCardViewTest, TheHeaderExplainsItsPartsInTooltips)
{
    const std::vector<Uuid> ids = addGroups(1);
    GroupCardView& view = card(ids[0]);
    QAbstractButton* title = view.titlePart();
    const GroupCardView::HeaderLayout at = view.headerLayout();
    struct Case {
        QPoint point;
        QString tip;
    };
    const Case cases[] = {
        {at.count.center().toPoint(), view.line().countHelp},
        {at.name.center().toPoint(), u"Double-click to rename"_s},
        {at.chevron.center().toPoint(), u"Open this group"_s},
    };
    // With an empty help text the first case would say nothing about the tooltip.
    EXPECT_FALSE(view.line().countHelp.isEmpty());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tip.toStdString());
        // Sent straight to the title, which avoids waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, test.point, title->mapToGlobal(test.point));
        QApplication::sendEvent(title, &help);
        EXPECT_EQ(QToolTip::text(), plainToolTip(test.tip));
        QToolTip::hideText();
    }
}

} // namespace groupcardtest
