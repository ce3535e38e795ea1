/*
 * Checks the tab strip at three levels: a single tab with its title, metrics and rename field; a
 * strip that lays out Home, the spot tabs and the new-spot button; and a strip bound to a tab
 * manager. For the last, FakeTabs holds the list, and each change it makes emits tabsChanged, from
 * which the strip brings its tabs up to date. Input goes in as synthetic events, and results are
 * read from the widgets, the callbacks and the fake's public state. Sizes are computed at several
 * scales of the shared context.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/components/design/TabStrip.h"
#include "Corvane/components/design/TabStripTab.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using TabKind = TabStripTab::Kind;

// Fills the spec by position; the fixed false is the renaming flag, which tests set afterwards
// where they need it.
TabStripTab::Spec spotSpec(QString name, bool active = false, bool draft = false)
{
    return {TabKind::spot, std::move(name), active, false, draft};
}

// The tab manager as far as the strip sees it.
class FakeTabs : public TabStripTabs {
public:
    // Names count from 1, so open[0] is "Spot 1". No tab is active at first, which the strip shows
    // as Home being active.
    explicit FakeTabs(int count)
    {
        for (int i = 1; i <= count; ++i)
            open.append({Uuid::random(), u"Spot %1"_s.arg(i), false});
    }

    bool hasActiveSpot() const override { return active.has_value(); }
    int spotTabCount() const override { return int(open.size()); }
    std::optional<Uuid> newSpot() override
    {
        ++newSpots;
        // The draft is appended and made active before the signal, so a listener sees both changes
        // at once.
        const Tab draft{Uuid::random(), u"Untitled"_s, true};
        open.append(draft);
        active = draft.id;
        emit tabsChanged();
        return draft.id;
    }
    QList<Tab> tabs() const override { return open; }
    std::optional<Uuid> activeID() const override { return active; }
    void setActiveID(const std::optional<Uuid>& id) override
    {
        active = id;
        emit tabsChanged();
    }
    void closeTab(const Uuid& id) override
    {
        open.removeIf([&id](const Tab& tab) { return tab.id == id; });
        // Closing the active tab leaves none active; closing another keeps the choice as it is.
        if (active == id)
            active.reset();
        emit tabsChanged();
    }
    bool renameTab(const Uuid& id, const QString& name) override
    {
        // Recorded before the answer, so refused names appear in the list too.
        offered.append(name);
        if (!acceptsNames)
            return false;
        for (Tab& tab : open)
            if (tab.id == id)
                tab.name = name;
        emit tabsChanged();
        return true;
    }
    // Puts the dragged tab at the index its target had before the move. Both indexes are taken
    // first, because takeAt() shifts those behind it. Moving leftwards lands before the target: 3
    // onto 1 in 1, 2, 3 gives 3, 1, 2. Moving rightwards lands after it: 3 onto 2 in 3, 1, 2 gives
    // 1, 2, 3. Both ids must be in the list.
    void moveTab(const Uuid& dragged, const Uuid& onto) override
    {
        const qsizetype to = indexOf(onto);
        const qsizetype from = indexOf(dragged);
        const Tab moved = open.takeAt(from);
        open.insert(to, moved);
        emit tabsChanged();
    }

    // Returns -1 for an id that is not in the list, which moveTab does not check for.
    qsizetype indexOf(const Uuid& id) const
    {
        for (qsizetype i = 0; i < open.size(); ++i)
            if (open[i].id == id)
                return i;
        return -1;
    }
    QStringList names() const
    {
        QStringList all;
        for (const Tab& tab : open)
            all.append(tab.name);
        return all;
    }

    // Public, so that a test can read the list and ids directly or change the answers midway.
    QList<Tab> open;
    std::optional<Uuid> active;
    int newSpots = 0;
    bool acceptsNames = true;
    QStringList offered;
};

class TabStripTest : public GuiTest {
protected:
    // The base fixture is set up first, then the window, then the context, which is built on that
    // window.
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(900, 120);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, and takes with it the child
        // widgets that tests made with new. Widgets on a test's stack are gone by then and have
        // left their parent.
        window.reset();
        GuiTest::TearDown();
    }
    // Focus and key tests need an active window. A failed ASSERT_TRUE returns from this function
    // alone; the test body goes on and is marked as failed.
    void show()
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
};

// A tab that renames the way a caller does: the begin and end actions set and clear the flag.
struct RenamingTab {
    // The actions capture this, so the object must stay where it is and outlive any event sent to
    // its tab. They use tab, which is assigned after them, and that works because they run later,
    // on input.
    RenamingTab(const Theme& theme, QWidget* parent, QString name, std::function<bool(const QString&)> commit)
    {
        TabStripTab::Actions actions;
        actions.onSelect = [this] { ++selects; };
        actions.onClose = [] {};
        actions.onBeginRename = [this] {
            ++begins;
            setRenaming(true);
        };
        // Notes the text and passes on the caller's answer; false means that the name is refused
        // and the field stays open.
        actions.onCommitRename = [this, commit = std::move(commit)](const QString& text) {
            offered.append(text);
            return commit(text);
        };
        actions.onEndRename = [this] {
            ++ends;
            setRenaming(false);
        };
        tab = new TabStripTab(spotSpec(std::move(name), true), std::move(actions), theme, parent);
        tab->resize(tab->sizeHint());
    }

    // Changes one flag in a copy of the current spec and hands it back. The tab is resized because
    // the field and the title ask for different widths.
    void setRenaming(bool renaming)
    {
        TabStripTab::Spec spec = tab->spec();
        spec.isRenaming = renaming;
        tab->setSpec(spec);
        tab->resize(tab->sizeHint());
    }

    // Made with a parent, which deletes it; this struct does not.
    TabStripTab* tab = nullptr;
    int selects = 0;
    int begins = 0;
    int ends = 0;
    QStringList offered;
};

} // namespace

TEST(TabStripTexts, TooltipsUseTheLinuxShortcut)
{
    EXPECT_EQ(TabStrip::newSpotHelp(), u"New spot tab (Ctrl+T)"_s);
}

// An empty spot name is shown as "Untitled". That word alone or followed by a number counts as
// untitled, while "Untitled study" is a real name. The primary colour needs both an active tab and
// a title that is not untitled, so an inactive tab is secondary whatever its name.
TEST(TabStripTabTitles, UntitledSpotsShowInTheSecondaryColour)
{
    struct Case {
        TabStripTab::Spec spec;
        QString title;
        bool untitled;
        NamedColor color;
    };
    const Case cases[] = {
        {spotSpec(QString(), true), u"Untitled"_s, true, Palette::textSecondary},
        {spotSpec(u"Untitled"_s, true), u"Untitled"_s, true, Palette::textSecondary},
        {spotSpec(u"Untitled 3"_s, true), u"Untitled 3"_s, true, Palette::textSecondary},
        {spotSpec(u"Untitled study"_s, true), u"Untitled study"_s, false, Palette::textPrimary},
        {spotSpec(u"Untitled study"_s, false), u"Untitled study"_s, false, Palette::textSecondary},
        {spotSpec(u"River study"_s, true), u"River study"_s, false, Palette::textPrimary},
        {{TabKind::home, u"Home"_s, true, false, false}, u"Home"_s, false, Palette::textPrimary},
        {{TabKind::home, u"Home"_s, false, false, false}, u"Home"_s, false, Palette::textSecondary},
        // Only spot tabs can be untitled.
        {{TabKind::home, QString(), true, false, false}, QString(), false, Palette::textPrimary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.name.toStdString());
        EXPECT_EQ(TabStripTab::displayTitle(c.spec), c.title);
        EXPECT_EQ(TabStripTab::isUntitled(c.spec), c.untitled);
        EXPECT_EQ(TabStripTab::textColor(c.spec), c.color);
    }
}

// Home is a tab without close or rename actions. Its click goes to the strip's first callback, and
// its weight and colour follow whether it is active.
TEST_F(TabStripTest, TheHomeTabHasNoCloseNoTooltipAndNoRename)
{
    int homes = 0;
    TabStrip strip(
        true, [&homes] { ++homes; }, [] {}, theme, window.get());
    strip.resize(600, strip.sizeHint().height());
    show();
    TabStripTab* home = strip.homeTab();
    EXPECT_EQ(home->spec(), (TabStripTab::Spec{TabKind::home, u"Home"_s, true, false, false}));
    EXPECT_FALSE(home->closeButton());
    EXPECT_TRUE(home->toolTip().isEmpty());
    EXPECT_EQ(home->titleFont().weight(), QFont::DemiBold);
    QTest::mouseClick(home, Qt::LeftButton);
    // Counted before the double-click below, whose own presses could add to the number.
    EXPECT_EQ(homes, 1);
    QTest::mouseDClick(home, Qt::LeftButton);
    EXPECT_FALSE(home->renameField());
    strip.setHomeActive(false);
    EXPECT_EQ(home->titleFont().weight(), QFont::Normal);
    EXPECT_EQ(TabStripTab::textColor(home->spec()), Palette::textSecondary);
}

TEST_F(TabStripTest, SpotTabsCarryTheirTooltipsAndTheirCloseCross)
{
    int closes = 0;
    // Actions are given by position: select, close, begin rename, commit, end rename.
    TabStripTab draft(spotSpec(u"Untitled 2"_s, false, true), {[] {}, [&closes] { ++closes; }, {}, {}, {}}, theme,
                      window.get());
    TabStripTab saved(spotSpec(u"River study"_s), {[] {}, [] {}, {}, {}, {}}, theme, window.get());
    // Without a close action there is no cross, yet the right padding is still 10, not the 14 of
    // the left side.
    TabStripTab bare(spotSpec(u"River study"_s), {[] {}, {}, {}, {}, {}}, theme, window.get());
    EXPECT_EQ(draft.toolTip(), plainToolTip(u"Switch to this spot \u00B7 Double-click: rename"_s));
    ASSERT_TRUE(draft.closeButton());
    EXPECT_EQ(draft.closeButton()->toolTip(), plainToolTip(u"Close this draft (it isn\u2019t saved yet)"_s));
    ASSERT_TRUE(saved.closeButton());
    EXPECT_EQ(saved.closeButton()->toolTip(), plainToolTip(u"Close this spot (it stays saved)"_s));
    EXPECT_FALSE(bare.closeButton());
    EXPECT_DOUBLE_EQ(bare.padding().right(), 10);

    draft.resize(draft.sizeHint());
    show();
    QTest::mouseClick(draft.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

// At scale 1 a spot tab is 14 + title + 4 + 16 + 10 wide: left padding, title, gap, cross and
// right padding. The title is measured in the tab's own font, which already follows the scale, so
// it is not multiplied again. Home has no cross and 14 on both sides. The height is 6 + 18 + 6 =
// 30, or 45 at 1.5.
TEST_F(TabStripTest, TabsAreAsWideAsTheirContent)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        TabStrip strip(
            false, [] {}, [] {}, theme, window.get());
        TabStripTab spot(spotSpec(u"BTN vs BB"_s), {[] {}, [] {}, {}, {}, {}}, theme, window.get());
        const double title = QFontMetricsF(spot.titleFont()).horizontalAdvance(u"BTN vs BB"_s);
        EXPECT_EQ(spot.sizeHint().width(), int(std::ceil(14 * ws + title + 4 * ws + 16 * ws + 10 * ws)));
        const TabStripTab* home = strip.homeTab();
        const double homeTitle = QFontMetricsF(home->titleFont()).horizontalAdvance(u"Home"_s);
        EXPECT_EQ(home->sizeHint().width(), int(std::ceil(28 * ws + homeTitle)));
        EXPECT_EQ(spot.sizeHint().height(), int(std::ceil(12 * ws + 18 * ws)));
    }
}

TEST_F(TabStripTest, AVeryLongTitleAsksForNoMoreThanTheWidestTabAndIsCut)
{
    show();
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        TabStripTab spot(spotSpec(QString(10'000, u'n')), {[] {}, [] {}, {}, {}, {}}, theme, window.get());
        // The title's share is capped at longestTitle times the scale, however long the text is.
        EXPECT_EQ(spot.sizeHint().width(),
                  int(std::ceil(14 * ws + TabStripTab::longestTitle * ws + 4 * ws + 16 * ws + 10 * ws)));
        spot.resize(spot.sizeHint());
        EXPECT_TRUE(spot.shownTitle().endsWith(QChar(0x2026)));

        // In a strip with room for the widest tab and three short ones, the short ones keep
        // their whole titles.
        TabStrip strip(
            false, [] {}, [] {}, theme, window.get());
        auto* longTab = new TabStripTab(spotSpec(QString(10'000, u'n')), {[] {}, [] {}, {}, {}, {}}, theme, &strip);
        QList<TabStripTab*> tabs{longTab};
        for (const QString& title : {u"BTN vs BB"_s, u"SB squeeze"_s, u"River probe"_s})
            tabs.push_back(new TabStripTab(spotSpec(title), {[] {}, [] {}, {}, {}, {}}, theme, &strip));
        strip.setSpotTabs(tabs);
        strip.resize(int(1000 * ws), strip.sizeHint().height());
        // The window is already visible, and a child added to a visible parent stays hidden until
        // it is shown itself. Handling the waiting events then lets the layout run before titles
        // are read.
        strip.show();
        QCoreApplication::processEvents();
        // Skips the first tab, the long one, which is cut in any case.
        for (const TabStripTab* tab : tabs.sliced(1))
            EXPECT_EQ(tab->shownTitle(), tab->spec().name);
    }
}

// Each expected number is the one at scale 1 times 1.5: paddings 14, 10 and 6 become 21, 15 and 9,
// the radius 8 becomes 12, the gap 4 becomes 6 and the 13 px text becomes 19.5.
TEST_F(TabStripTest, MetricsAtScaleOnePointFive)
{
    context->setScale(1.5);
    RenamingTab renaming(theme, window.get(), u"River study"_s, [](const QString&) { return true; });
    TabStripTab* tab = renaming.tab;
    EXPECT_DOUBLE_EQ(tab->padding().left(), 21);
    EXPECT_DOUBLE_EQ(tab->padding().right(), 15);
    EXPECT_DOUBLE_EQ(tab->padding().top(), 9);
    EXPECT_DOUBLE_EQ(tab->padding().bottom(), 9);
    EXPECT_DOUBLE_EQ(tab->cornerRadius(), 12);
    EXPECT_DOUBLE_EQ(tab->spacing(), 6);
    EXPECT_DOUBLE_EQ(TypeStyle::body.pixelSize(tab->ws()), 19.5);
    EXPECT_DOUBLE_EQ(tab->titleFont().pointSizeF(), TypeStyle::body.font(1).pointSizeF() * 1.5);
    ASSERT_TRUE(tab->closeButton());
    EXPECT_EQ(tab->closeButton()->size(), QSize(24, 21));

    renaming.setRenaming(true);
    QWidget* field = tab->renameField();
    ASSERT_TRUE(field);
    // 110 × 1.5 = 165 for the editor, and the field adds 2 × 1.5 = 3 on either side, so it is 171
    // wide. It starts at the left padding, 21, where the title would.
    EXPECT_EQ(tab->renameEditor()->width(), 165);
    EXPECT_EQ(field->width(), 165 + 2 * 3);
    EXPECT_EQ(tab->renameEditor()->x(), 3);
    EXPECT_EQ(field->x(), 21);

    TabStrip strip(
        true, [] {}, [] {}, theme, window.get());
    EXPECT_DOUBLE_EQ(strip.padding().left(), 18);
    EXPECT_DOUBLE_EQ(strip.padding().top(), 9);
    EXPECT_DOUBLE_EQ(strip.padding().bottom(), 0);
    EXPECT_DOUBLE_EQ(strip.spacing(), 4.5);
}

// Paddings, gaps and corners shrink with the scale, but the text stays at 13 px: at 0.8 the left
// padding is 11.2 and the top 4.8.
TEST_F(TabStripTest, BelowScaleOneTheTitlesKeepTheirSize)
{
    context->setScale(0.8);
    TabStripTab tab(spotSpec(u"River study"_s), {[] {}, [] {}, {}, {}, {}}, theme, window.get());
    EXPECT_DOUBLE_EQ(TypeStyle::body.pixelSize(tab.ws()), 13);
    EXPECT_DOUBLE_EQ(tab.padding().left(), 14 * 0.8);
    EXPECT_DOUBLE_EQ(tab.padding().top(), 6 * 0.8);
    EXPECT_DOUBLE_EQ(tab.spacing(), 4 * 0.8);
    EXPECT_DOUBLE_EQ(tab.cornerRadius(), 8 * 0.8);
}

TEST_F(TabStripTest, ReturnCommitsAndARefusedNameKeepsTheFieldOpen)
{
    // Captured by reference, so the same commit action can refuse first and accept later.
    bool accept = false;
    RenamingTab renaming(theme, window.get(), u"River study"_s, [&accept](const QString&) { return accept; });
    show();
    // The point (5, 5) lies in the padding, away from the close cross.
    QTest::mouseDClick(renaming.tab, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(renaming.begins, 1);
    QLineEdit* editor = renaming.tab->renameEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"River study"_s);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_FALSE(renaming.tab->isRefused());

    // Selects the whole name so that the typing replaces it instead of adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"Turn"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(renaming.offered, QStringList{u"Turn"_s});
    EXPECT_TRUE(renaming.tab->isRefused());
    // A refusal does not end the rename, so the flag stays set and the same editor can be used
    // again.
    EXPECT_EQ(renaming.ends, 0);
    ASSERT_TRUE(renaming.tab->renameField());

    // Typed after the refused "Turn", which makes the next offer "Turn study".
    QTest::keyClicks(editor, u" study"_s);
    EXPECT_FALSE(renaming.tab->isRefused()); // any change clears the refusal

    accept = true;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(renaming.offered, (QStringList{u"Turn"_s, u"Turn study"_s}));
    EXPECT_EQ(renaming.ends, 1);
    EXPECT_FALSE(renaming.tab->renameField());
}

TEST_F(TabStripTest, EscapeLeavesWithoutCommitting)
{
    RenamingTab renaming(theme, window.get(), u"River study"_s, [](const QString&) { return true; });
    show();
    // Opened through the flag rather than a double-click; the tab has to show the field either
    // way.
    renaming.setRenaming(true);
    QLineEdit* editor = renaming.tab->renameEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"xyz"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    // Escape ends the rename through onEndRename without calling the commit action first.
    EXPECT_TRUE(renaming.offered.isEmpty());
    EXPECT_EQ(renaming.ends, 1);
    EXPECT_FALSE(renaming.tab->renameField());

    // Shown again, the field starts from the name, not from the dropped text.
    renaming.setRenaming(true);
    EXPECT_EQ(renaming.tab->renameEditor()->text(), u"River study"_s);
}

TEST_F(TabStripTest, WhileRenamingClicksNeitherSelectNorRestart)
{
    RenamingTab renaming(theme, window.get(), u"River study"_s, [](const QString&) { return true; });
    show();
    QTest::mouseClick(renaming.tab, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(renaming.selects, 1);
    renaming.setRenaming(true);
    const QPoint padding(2, 2); // outside the field
    QTest::mouseClick(renaming.tab, Qt::LeftButton, {}, padding);
    QTest::mouseDClick(renaming.tab, Qt::LeftButton, {}, padding);
    // Still the one click from before the rename. begins stays 0 because the rename was opened
    // through the flag and the double-click was ignored.
    EXPECT_EQ(renaming.selects, 1);
    EXPECT_EQ(renaming.begins, 0);
}

// The flag alone does not open the field. Both the commit and the end action are needed, since
// without them a name could not be handed over or the rename finished.
TEST_F(TabStripTest, RenamingWithoutItsActionsShowsTheTitle)
{
    TabStripTab::Spec spec = spotSpec(u"River study"_s, true);
    spec.isRenaming = true;
    TabStripTab noCommit(spec, {[] {}, [] {}, [] {}, {}, [] {}}, theme, window.get());
    TabStripTab noEnd(spec, {[] {}, [] {}, [] {}, [](const QString&) { return true; }, {}}, theme, window.get());
    EXPECT_FALSE(noCommit.renameField());
    EXPECT_FALSE(noEnd.renameField());
    noCommit.resize(noCommit.sizeHint());
    EXPECT_EQ(noCommit.shownTitle(), u"River study"_s);
}

TEST_F(TabStripTest, TheBarLaysItsItemsOutInOneRowAtTheLeft)
{
    TabStrip strip(
        false, [] {}, [] {}, theme, window.get());
    QList<TabStripTab*> tabs;
    for (const QString& name : {u"River study"_s, u"Turn study"_s})
        tabs.append(new TabStripTab(spotSpec(name), {[] {}, [] {}, {}, {}, {}}, theme));
    strip.setSpotTabs(tabs);
    strip.resize(800, strip.sizeHint().height());
    const std::vector<QRectF> rects = strip.itemRects();
    // Home, two spot tabs and the new-spot button, in that order.
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_DOUBLE_EQ(rects[0].left(), 12);
    EXPECT_DOUBLE_EQ(rects[0].top(), 6);
    EXPECT_DOUBLE_EQ(rects[0].bottom(), strip.height()); // the tabs meet what lies below
    // Neighbours are 3 apart, each measured from the right edge of the one before.
    for (std::size_t i = 1; i < rects.size(); ++i)
        EXPECT_DOUBLE_EQ(rects[i].left(), rects[i - 1].right() + 3);
    // Top padding of 6 plus a tab of 30, with no bottom padding.
    EXPECT_EQ(strip.height(), 6 + 30);
    EXPECT_EQ(strip.newSpotButton()->toolTip(), plainToolTip(u"New spot tab (Ctrl+T)"_s));
    // Tabs made without a parent keep their tooltips in the strip.
    EXPECT_EQ(tabs[0]->toolTip(), plainToolTip(u"Switch to this spot \u00B7 Double-click: rename"_s));
    EXPECT_EQ(tabs[0]->closeButton()->toolTip(), plainToolTip(u"Close this spot (it stays saved)"_s));
    EXPECT_EQ(strip.newSpotButton()->sizeHint().height(), 28);
    // The button is 28 high beside tabs of 30, so it shares their centre line rather than their
    // edges.
    EXPECT_DOUBLE_EQ(rects[3].center().y(), rects[0].center().y());
}

TEST_F(TabStripTest, ManyTabsNeverWrapButGiveWay)
{
    TabStrip strip(
        false, [] {}, [] {}, theme, window.get());
    QList<TabStripTab*> tabs;
    for (int i = 0; i < 12; ++i)
        tabs.append(
            new TabStripTab(spotSpec(u"Button versus big blind %1"_s.arg(i)), {[] {}, [] {}, {}, {}, {}}, theme));
    strip.setSpotTabs(tabs);
    strip.resize(900, strip.sizeHint().height());
    const std::vector<QRectF> rects = strip.itemRects();
    // Equal vertical centres show that no tab moved to a second row.
    for (const QRectF& rect : rects)
        EXPECT_DOUBLE_EQ(rect.center().y(), rects[0].center().y());
    // The right padding of 12 is kept even when space is short; the 0.01 allows for rounding in
    // the shared widths.
    EXPECT_LE(rects.back().right(), 900 - 12 + 0.01);
    // Shown in its window, so the strip lays its tabs out at that width.
    show();
    const QString shown = tabs[0]->shownTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_FALSE(shown.contains(u'\n'));
}

TEST_F(TabStripTest, TabsBeyondTheirLeastWidthsShareTheRowAndStayInReach)
{
    TabStrip strip(
        false, [] {}, [] {}, theme, window.get());
    const int stripWidth = 900;
    // One tab has room to spare, while 30 and 60 force the tabs to shrink. The strip is reused, so
    // it also has to cope with its tabs being swapped.
    for (const int count : {1, 30, 60}) {
        SCOPED_TRACE(count);
        QList<TabStripTab*> tabs;
        for (int i = 0; i < count; ++i)
            tabs.append(new TabStripTab(spotSpec(u"Spot %1"_s.arg(i)), {[] {}, [] {}, {}, {}, {}}, theme));
        strip.setSpotTabs(tabs);
        strip.resize(stripWidth, strip.sizeHint().height());
        const std::vector<QRectF> rects = strip.itemRects();
        ASSERT_EQ(rects.size(), std::size_t(count + 2));
        // The "＋" last, inside the right padding; every item after the one before it.
        EXPECT_LE(rects.back().right(), stripWidth - 12 + 0.01);
        // Only order without overlap is asked for here, not the gap of 3 that a strip with room
        // keeps.
        for (std::size_t i = 1; i < rects.size(); ++i)
            EXPECT_GE(rects[i].left(), rects[i - 1].right());
        // The Home tab and the "＋" keep their widths.
        EXPECT_DOUBLE_EQ(rects.front().width(), strip.homeTab()->sizeHint().width());
        EXPECT_DOUBLE_EQ(rects.back().width(), strip.newSpotButton()->sizeHint().width());
        // The strip lets go of the tabs before they are deleted, so it holds no pointer to a
        // deleted tab when the next count begins.
        strip.setSpotTabs({});
        qDeleteAll(tabs);
    }
}

TEST_F(TabStripTest, TheSpotStripFollowsTheTabsAndActsOnThem)
{
    // Declared before the strip so that it is destroyed after it.
    FakeTabs tabs(3);
    SpotTabStrip strip(tabs, theme, window.get());
    strip.resize(900, strip.sizeHint().height());
    show();
    ASSERT_EQ(strip.spotTabs().size(), 3);
    EXPECT_TRUE(strip.isHomeActive());

    TabStripTab* second = strip.tab(tabs.open[1].id);
    ASSERT_TRUE(second);
    // Near the left edge, so that the click hits the tab and not its close cross.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(tabs.active, tabs.open[1].id);
    EXPECT_TRUE(second->spec().isActive);
    EXPECT_FALSE(strip.isHomeActive());
    // A change of the active tab updates the existing widget. Replacing it would delete the tab
    // that is still handling the click and leave this pointer dangling.
    EXPECT_EQ(strip.tab(tabs.open[1].id), second); // the same tab, not a new one

    QTest::mouseClick(strip.homeTab(), Qt::LeftButton);
    // A click on Home clears the active id; Home has no id of its own.
    EXPECT_FALSE(tabs.active);

    QTest::mouseClick(strip.newSpotButton(), Qt::LeftButton);
    EXPECT_EQ(tabs.newSpots, 1);
    ASSERT_EQ(strip.spotTabs().size(), 4);
    EXPECT_TRUE(strip.spotTabs().back()->spec().isDraft);
    // The new draft is last and active at once, because newSpot() sets both before it emits the
    // signal.
    EXPECT_TRUE(strip.spotTabs().back()->spec().isActive);

    // Copied, because the entry leaves the list on closing and open[0] is then another tab.
    const Uuid first = tabs.open[0].id;
    QTest::mouseClick(strip.tab(first)->closeButton(), Qt::LeftButton);
    EXPECT_EQ(tabs.open.size(), 3);
    EXPECT_FALSE(strip.tab(first));
    EXPECT_EQ(strip.spotTabs().size(), 3);
}

// Here the strip keeps track of which tab is being renamed. The double-click sets renamingID(), a
// refused name leaves it set, and an accepted one clears it.
TEST_F(TabStripTest, TheSpotStripRenamesInPlace)
{
    FakeTabs tabs(2);
    SpotTabStrip strip(tabs, theme, window.get());
    strip.resize(900, strip.sizeHint().height());
    show();
    const Uuid id = tabs.open[1].id;
    QTest::mouseDClick(strip.tab(id), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(strip.renamingID(), id);
    QLineEdit* editor = strip.tab(id)->renameEditor();
    ASSERT_TRUE(editor);

    // The fake refuses by this flag alone; it does not compare the offered name with those of
    // other tabs.
    tabs.acceptsNames = false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"Spot 1"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(strip.tab(id)->isRefused());
    EXPECT_EQ(strip.renamingID(), id);

    tabs.acceptsNames = true;
    // The refused text is still in the field, so the addition makes "Spot 1 again".
    QTest::keyClicks(editor, u" again"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(tabs.offered, (QStringList{u"Spot 1"_s, u"Spot 1 again"_s}));
    EXPECT_FALSE(strip.renamingID());
    // The new name comes back from the manager through tabsChanged, not from the editor.
    EXPECT_EQ(strip.tab(id)->spec().name, u"Spot 1 again"_s);
    EXPECT_FALSE(strip.tab(id)->renameField());
}

// A payload counts only while a drag is running and only if it carries the dragged tab's id.
// Entering a tab reorders at once, so the drop has nothing left to move and just ends the drag.
TEST_F(TabStripTest, ADragReordersOnEnteringATabAndOnlyWithTheIdOfTheTabBeingDragged)
{
    FakeTabs tabs(3);
    SpotTabStrip strip(tabs, theme, window.get());
    strip.resize(900, strip.sizeHint().height());
    show();
    const Uuid one = tabs.open[0].id;
    const Uuid three = tabs.open[2].id;

    // Nothing is being dragged: even the right payload changes nothing.
    EXPECT_FALSE(strip.acceptsDrop(*SpotTabStrip::dragPayload(one)));
    EXPECT_FALSE(strip.enter(*SpotTabStrip::dragPayload(one), three));

    // Records the dragged id, against which payloads are checked from here on.
    strip.beginDrag(three);
    QMimeData text;
    text.setText(QString::fromStdString(three.uuidString())); // text dragged in from another program
    EXPECT_FALSE(strip.acceptsDrop(text));
    EXPECT_FALSE(strip.acceptsDrop(*SpotTabStrip::dragPayload(one)));
    EXPECT_TRUE(strip.acceptsDrop(*SpotTabStrip::dragPayload(three)));

    // Outside text entering a tab is turned away and moves nothing.
    QDragEnterEvent foreign(QPoint(4, 4), Qt::MoveAction | Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so the results can be read on the next
    // line.
    QApplication::sendEvent(strip.tab(one), &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    EXPECT_EQ(tabs.names(), (QStringList{u"Spot 1"_s, u"Spot 2"_s, u"Spot 3"_s}));

    // The third tab dragged over the first is in front the moment it enters it.
    const std::unique_ptr<QMimeData> payload = SpotTabStrip::dragPayload(three);
    // The event keeps a plain pointer to the payload, so payload has to live on until the drop
    // below has been handled.
    QDragEnterEvent enter(QPoint(4, 4), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip.tab(one), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(tabs.names(), (QStringList{u"Spot 3"_s, u"Spot 1"_s, u"Spot 2"_s}));
    EXPECT_EQ(strip.spotTabs()[0], strip.tab(three));
    // Entering itself, and the drop that ends the drag, move nothing more.
    EXPECT_TRUE(strip.enter(*payload, three));
    QDropEvent drop(QPointF(4, 4), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip.tab(one), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The drop clears the dragged id, which is why the same payload is refused afterwards.
    EXPECT_FALSE(strip.draggedID());
    EXPECT_EQ(tabs.names(), (QStringList{u"Spot 3"_s, u"Spot 1"_s, u"Spot 2"_s}));

    // A stale id after the drag ended reorders nothing.
    EXPECT_FALSE(strip.enter(*SpotTabStrip::dragPayload(three), one));
    EXPECT_FALSE(strip.drop(*SpotTabStrip::dragPayload(three)));

    // The first tab dragged over the last lands after it.
    strip.beginDrag(three);
    // The order is 3, 1, 2 at this point, so open[2] is "Spot 2", and moving rightwards puts the
    // dragged tab behind it.
    EXPECT_TRUE(strip.enter(*SpotTabStrip::dragPayload(three), tabs.open[2].id));
    EXPECT_EQ(tabs.names(), (QStringList{u"Spot 1"_s, u"Spot 2"_s, u"Spot 3"_s}));
    // Ends a drag that had no drop; the order reached on entering stays.
    strip.endDrag();
    EXPECT_FALSE(strip.draggedID());
}
