/*
 * Checks what the gallery's stages show: the catalogue's entries and states each give a stage, the
 * components in them carry the expected sample specs, and clicking the fixed ones changes nothing.
 * The fixture builds a stage without a parent and hands it over as an owning pointer, and most
 * tests read its spec and size without ever showing it. The click test is different, since it
 * needs a visible window around the stage. Some stages are the component itself and others wrap
 * it, so tests either cast the returned widget or search its children.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/ComponentCatalogue.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TabStripTab.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "Corvane/components/poker/CastChip.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "Corvane/components/poker/GridCell.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/components/poker/PlayingCardRemoveButton.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "Corvane/views/gallery/GalleryStages.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace gallerystagestests {

// The members depend on each other in the order they are declared: the file is opened, the
// settings are built from it, and stages are made with those settings and the light theme.
class GalleryStagesTest : public GuiTest {
protected:
    // Without a parent the returned pointer is the stage's only owner. It is empty for an entry or
    // state that the lookup does not know, so tests assert before they use it.
    std::unique_ptr<QWidget> stage(const QString& entry, const QString& state)
    {
        return std::unique_ptr<QWidget>(galleryStage(entry, state, theme, settings, nullptr));
    }

    preferencestest::PreferencesFile preferences;
    std::unique_ptr<Preferences> defaults = preferences.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
};

TEST_F(GalleryStagesTest, OnlyAnEntryAndAStateTheCatalogueListsGiveAStage)
{
    EXPECT_TRUE(stage(u"PushButton"_s, u"default"_s));
    EXPECT_FALSE(stage(u"PushButton"_s, u"Default"_s));
    // Names have to match exactly: neither a different case nor a trailing space is forgiven.
    EXPECT_FALSE(stage(u"PushButton"_s, u"default "_s));
    EXPECT_FALSE(stage(u"Pushbutton"_s, u"default"_s));
    // The state exists, but for another entry. A state is looked up within its own entry.
    EXPECT_FALSE(stage(u"Note"_s, u"default"_s));
}

TEST_F(GalleryStagesTest, EveryStateOfEveryEntryGivesAStage)
{
    int stages = 0;
    for (const ComponentCatalogue::Entry& entry : ComponentCatalogue::all())
        for (const QString& state : entry.states) {
            SCOPED_TRACE((entry.name + u" / "_s + state).toStdString());
            EXPECT_TRUE(stage(entry.name, state));
            ++stages;
        }
    // The fixed total catches a state that was dropped and a loop that ran over nothing. Adding or
    // removing a state in the catalogue means changing this number.
    EXPECT_EQ(stages, 86);
}

TEST_F(GalleryStagesTest, ClickingAnythingInAFixedStageChangesNothing)
{
    // These entries react to clicks, so the test leaves them out. An entry whose stage becomes
    // interactive has to be added here.
    const QStringList live{u"PopUpButton"_s, u"SegmentedControl"_s, u"TextField"_s, u"Slider"_s, u"Toggle"_s,
                           u"Block"_s,       u"Confirmation"_s,     u"Coach mark"_s};
    // What a stage shows: its widgets, where they are and what they say.
    const auto look = [](const QWidget& stage) {
        QStringList parts;
        // One line per descendant: class name, 1 or 0 for whether it is shown relative to the
        // stage, and accessible name. A widget added, removed, hidden or renamed by a click makes
        // the lists differ.
        for (const QWidget* child : stage.findChildren<QWidget*>())
            parts << QString::fromLatin1(child->metaObject()->className()) + u' ' +
                         QString::number(child->isVisibleTo(&stage)) + u' ' + child->accessibleName();
        return parts;
    };
    for (const ComponentCatalogue::Entry& entry : ComponentCatalogue::all()) {
        if (live.contains(entry.name))
            continue;
        for (const QString& state : entry.states) {
            SCOPED_TRACE((entry.name + u" / "_s + state).toStdString());
            // A window for each state, destroyed at the end of the round together with its stage.
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            QWidget* shown = galleryStage(entry.name, state, theme, settings, &window);
            ASSERT_TRUE(shown);
            column->addWidget(shown);
            // The buttons below are clicked only if they are visible, which they cannot be before
            // the window is shown.
            window.show();
            QCoreApplication::processEvents();
            const QStringList before = look(*shown);
            // Hidden and disabled buttons are left out, as a user could not press them either.
            for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
                if (button->isVisible() && button->isEnabled())
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            // findChildren does not return the stage itself, so a stage that is a button is
            // clicked separately.
            if (auto* button = qobject_cast<QAbstractButton*>(shown))
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            // A menu opened by a click is a top-level window outside the stage. It is closed so
            // that it does not stay open into the next round.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(top))
                    menu->close();
            // Effects that were posted rather than done at once arrive here, before the second
            // look.
            QCoreApplication::processEvents();
            EXPECT_EQ(look(*shown), before);
            // Nothing in the stage runs a timer: a toast stays as it is.
            EXPECT_TRUE(shown->findChildren<QTimer*>().isEmpty());
        }
    }
}

TEST_F(GalleryStagesTest, PushButtonsShowTheirState)
{
    using Size = MacControlSize;
    // The whole spec is given for each state, so a wrong size, flag or help text fails just as a
    // wrong title does.
    struct Case {
        const char* state;
        PushButton::Spec spec;
    };
    const Case cases[] = {
        {"default",
         {u"Save Spot"_s, Size::regular, true, true, false, std::nullopt, u"Save this spot"_s, std::nullopt}},
        {"disabled",
         {u"Calc"_s, Size::small, false, false, false, u"Needs a villain range"_s, std::nullopt, std::nullopt}},
        {"small", {u"Clear"_s, Size::small, false, true, false, std::nullopt, u"Empty the range"_s, std::nullopt}},
        {"regular",
         {u"Import 12 Hands"_s, Size::regular, false, true, false, std::nullopt, std::nullopt, std::nullopt}},
        {"enabled",
         {u"Random Flop"_s, Size::small, false, true, false, std::nullopt, u"Deal a random flop"_s, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"PushButton"_s, QString::fromLatin1(c.state));
        auto* button = qobject_cast<PushButton*>(shown.get());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->spec(), c.spec);
    }
}

TEST_F(GalleryStagesTest, NotesAndToastsSayTheirSampleTexts)
{
    struct NoteCase {
        const char* state;
        Note::Spec spec;
    };
    // The second flag in the spec is set only for the note whose state name carries the sign.
    for (const NoteCase& c :
         {NoteCase{"an empty state", {u"No spots yet — create one with ＋ New Spot."_s, false}},
          NoteCase{"with \u24D8", {u"Add a villain (＋ Villain)"_s, true}},
          NoteCase{"a state", {u"Drag to reorder. Where two groups share a hand, the higher one counts."_s, false}}}) {
        SCOPED_TRACE(c.state);
        // The state names here are not all ASCII. Read as Latin-1, the three UTF-8 bytes of “ⓘ”
        // would become three characters and the state would not be found.
        auto shown = stage(u"Note"_s, QString::fromUtf8(c.state));
        auto* note = qobject_cast<Note*>(shown.get());
        ASSERT_TRUE(note);
        EXPECT_EQ(note->spec(), c.spec);
    }
    struct ToastCase {
        const char* state;
        Toast::Spec spec;
    };
    for (const ToastCase& c :
         {ToastCase{"nothing happened", {u"Nothing to import — the selected hands are already in Sunday"_s, false}},
          ToastCase{"something happened", {u"Saved “BTN Open”"_s, true}}}) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"Toast"_s, QString::fromLatin1(c.state));
        auto* toast = qobject_cast<Toast*>(shown.get());
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->spec(), c.spec);
    }
}

TEST_F(GalleryStagesTest, ChipsOfVillainsCanBeRemovedAndTheAddButtonSaysItsLimit)
{
    struct Case {
        const char* state;
        CastChipPlayer player;
        QString role;
        bool active;
        bool removable;
    };
    // The villains' chips can be removed and the hero's cannot. “active” and “Hero” are the same
    // chip except for the active flag.
    const Case cases[] = {
        {"Villain 1", CastChipPlayer::villain1, u"Villain 1 · BB"_s, false, true},
        {"Villain 2", CastChipPlayer::villain2, u"Villain 2 · CO"_s, false, true},
        {"Villain 3", CastChipPlayer::villain3, u"Villain 3 · SB"_s, false, true},
        {"active", CastChipPlayer::hero, u"Hero · BTN"_s, true, false},
        {"Hero", CastChipPlayer::hero, u"Hero · BTN"_s, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"CastChip"_s, QString::fromLatin1(c.state));
        auto* chip = qobject_cast<CastChip*>(shown.get());
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->spec().player, c.player);
        EXPECT_EQ(chip->spec().role, c.role);
        EXPECT_EQ(chip->spec().isActive, c.active);
        EXPECT_EQ(chip->spec().canRemove, c.removable);
    }
    // This state gives a widget of another type than the chips above, so it is checked apart from
    // the table.
    auto add = stage(u"CastChip"_s, u"add a villain"_s);
    ASSERT_TRUE(qobject_cast<CastChipAddVillain*>(add.get()));
    // The tooltip is plain text, set in its escaped form.
    EXPECT_TRUE(add->toolTip().contains(u"Add a villain range (up to 3)"_s));
}

TEST_F(GalleryStagesTest, BannersStackOneOrTwoRisks)
{
    // The counts are unsigned to match the type of size() in the comparison.
    for (const auto& [state, count] : {std::pair{"one risk", 1u}, std::pair{"stacked", 2u}}) {
        SCOPED_TRACE(state);
        auto shown = stage(u"Banner"_s, QString::fromLatin1(state));
        auto* stack = qobject_cast<BannerStack*>(shown.get());
        ASSERT_TRUE(stack);
        // Stops the test on a wrong count, so that the first line can be read without going past
        // the end.
        ASSERT_EQ(stack->lines().size(), count);
        // Both states begin with the same message; the stacked one adds a second line under it.
        EXPECT_EQ(stack->lines()[0].message, u"Corvane could not save the spots — The disk is full."_s);
        EXPECT_EQ(stack->width(), 360);
        for (const BannerStack::Line& line : stack->lines())
            EXPECT_EQ(line.kind, BannerStack::Line::Kind::risk);
    }
}

TEST_F(GalleryStagesTest, AnalysisRowsShowTheirCategoryFramed240Wide)
{
    using Fold = AnalysisRow::Fold;
    using Tier = AnalysisRowHue::Tier;
    struct Case {
        const char* state;
        QString name;
        double combos;
        Tier tier;
        int level;
        StatFilterMode filter;
        Fold fold;
    };
    // “kept” is the row of “sub-row” with the keep filter set: both are Top Pair with 70.5 combos
    // at level 1. The rows at level 1 have no fold control, while a row at level 0 may have one.
    const Case cases[] = {
        {"draw", u"Backdoor FD"_s, 124, Tier::draw, 0, StatFilterMode::none, Fold::none},
        {"no made hand", u"High Cards"_s, 96, Tier::noMade, 0, StatFilterMode::none, Fold::folded},
        {"sub-row", u"Top Pair"_s, 70.5, Tier::made1, 1, StatFilterMode::none, Fold::none},
        {"folded", u"One Pair"_s, 166.5, Tier::made1, 0, StatFilterMode::none, Fold::folded},
        {"kept", u"Top Pair"_s, 70.5, Tier::made1, 1, StatFilterMode::keep, Fold::none},
        {"deleted", u"Bottom Pair"_s, 6, Tier::made1, 1, StatFilterMode::delete_, Fold::none},
        {"made hand", u"Three of a Kind"_s, 9, Tier::made3, 0, StatFilterMode::none, Fold::folded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"AnalysisRow"_s, QString::fromLatin1(c.state));
        auto* row = qobject_cast<AnalysisRow*>(shown.get());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->spec().name, c.name);
        // The counts are whole or half numbers, which a double holds exactly, so they can be
        // compared without a tolerance.
        EXPECT_EQ(row->spec().combos, c.combos);
        EXPECT_EQ(row->spec().hue.tier, c.tier);
        EXPECT_EQ(row->spec().level, c.level);
        EXPECT_EQ(row->spec().filter, c.filter);
        EXPECT_EQ(row->spec().fold, c.fold);
        EXPECT_TRUE(row->spec().showsBar);
        EXPECT_FALSE(row->spec().muted);
        // The width comes from the stage's frame, since no layout or window is involved here.
        EXPECT_EQ(row->width(), 240);
    }
}

TEST_F(GalleryStagesTest, EquityResultsShowTheirFiguresFramed240Wide)
{
    using Method = NumberFormat::EquityMethod;
    struct Case {
        const char* state;
        double equity;
        Method method;
        bool range;
        QString villain;
        bool outOfDate;
    };
    // “out of date” repeats the figures of “estimate” and differs only in its flag, so a stale
    // result still has to show its old numbers.
    const Case cases[] = {
        {"estimate", 53.6, Method::estimate, true, u"Villain 1 · BB"_s, false},
        {"out of date", 53.6, Method::estimate, true, u"Villain 1 · BB"_s, true},
        {"hand against a range", 78.6, Method::exact, false, u"Villain 2 · CO"_s, false},
        {"range against a range", 49.3, Method::estimate, true, u"Villain 2 · CO"_s, false},
        {"exact", 89.1, Method::exact, false, u"Villain 1 · BB"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"EquityResult"_s, QString::fromLatin1(c.state));
        auto* result = qobject_cast<EquityResultView*>(shown.get());
        ASSERT_TRUE(result);
        // 53.6 has no exact binary form. The comparison holds because both sides come from the
        // same decimal number with no arithmetic in between.
        EXPECT_EQ(result->spec().equity, c.equity);
        EXPECT_EQ(result->spec().method, c.method);
        EXPECT_EQ(result->spec().hero.isRange(), c.range);
        EXPECT_EQ(result->spec().villain, c.villain);
        EXPECT_EQ(result->spec().isOutOfDate, c.outOfDate);
        // The number of runs is the same for all states, the exact ones included.
        EXPECT_EQ(result->spec().runs, 10000);
        EXPECT_EQ(result->width(), 240);
    }
}

TEST_F(GalleryStagesTest, GridCellsAreFramed49By39InTheirLook)
{
    struct Case {
        const char* state;
        QString label;
        bool inRange;
        bool dead;
        GridCell::Tone tone;
        GridCell::Display display;
    };
    // The plain range display, shared by the rows that do not color by strength.
    const auto range = GridCell::Display::range();
    // Being dead and being in the range are separate: A5s is both, and 72o is the only cell
    // outside the range.
    const Case cases[] = {
        {"pair", u"QQ"_s, true, false, GridCell::Tone::strong, range},
        {"offsuit", u"AKo"_s, true, false, GridCell::Tone::strong, range},
        {"out of range", u"72o"_s, false, false, GridCell::Tone::strong, range},
        {"part weight", u"KJs"_s, true, false, GridCell::Tone::strong, range},
        {"soft tone", u"AQs"_s, true, false, GridCell::Tone::soft, range},
        {"strength view", u"JJ"_s, true, false, GridCell::Tone::strong,
         GridCell::Display::strength(GridCell::Strength::top)},
        {"dead", u"A5s"_s, true, true, GridCell::Tone::strong, range},
        {"suited", u"AKs"_s, true, false, GridCell::Tone::strong, range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"GridCell"_s, QString::fromLatin1(c.state));
        auto* cell = qobject_cast<GridCell*>(shown.get());
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->spec().label, c.label);
        EXPECT_EQ(cell->spec().inRange, c.inRange);
        EXPECT_EQ(cell->spec().isDead, c.dead);
        EXPECT_EQ(cell->spec().tone, c.tone);
        EXPECT_EQ(cell->spec().display, c.display);
        EXPECT_EQ(cell->size(), QSize(49, 39));
    }
}

TEST_F(GalleryStagesTest, TabsStandOnTheWindowBackground)
{
    using Kind = TabStripTab::Kind;
    struct Case {
        const char* state;
        TabStripTab::Spec spec;
    };
    // “active” and “a spot” have the same title and kind, so only the active flag tells them
    // apart.
    for (const Case& c : {Case{"Home", {Kind::home, u"Home"_s, false, false, false}},
                          Case{"active", {Kind::spot, u"BTN vs BB"_s, true, false, false}},
                          Case{"untitled", {Kind::spot, u"Untitled 2"_s, false, false, false}},
                          Case{"a spot", {Kind::spot, u"BTN vs BB"_s, false, false, false}}}) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"TabStrip"_s, QString::fromLatin1(c.state));
        ASSERT_TRUE(shown);
        // The stage is a wrapper around the tab, so the tab is looked up among its children.
        auto* tab = shown->findChild<TabStripTab*>();
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->spec(), c.spec);
        // The margins run left, top, right, bottom. With 0 at the bottom the tab stands directly
        // on the stage's lower edge.
        EXPECT_EQ(shown->layout()->contentsMargins(), QMargins(12, 6, 12, 0));
    }
}

TEST_F(GalleryStagesTest, PlayingCardsShowTheirFaceAtTheirSize)
{
    using Face = PlayingCard::Face;
    using Size = PlayingCard::Size;
    // The result of Card::from is dereferenced unchecked, so the codes in the table have to be
    // ones it can read, rank first and then suit, as in “Ah”.
    const auto card = [](const char* code) { return Face::of(*Card::from(code)); };
    struct Case {
        const char* state;
        Face face;
        Size size;
        std::optional<QString> usedTwice;
    };
    // One size for the three dead-card states: the card, the empty slot and the card with its
    // cross.
    const Size dead{30, 40, 13, 14};
    const Case cases[] = {
        {"red suit", card("Ah"), Size::standard, std::nullopt},
        {"black suit", card("Ks"), Size::standard, std::nullopt},
        {"empty slot", Face::slot(u"Turn"_s), Size::standard, std::nullopt},
        {"used twice", card("Qh"), {36, 46, 13, 14}, u"On the board"_s},
        {"small", card("7c"), {19, 26, 9, 9}, std::nullopt},
        {"a dead card", card("Jd"), dead, std::nullopt},
        {"the dead cards' +", Face::slot(std::nullopt), dead, std::nullopt},
        {"a dead card's \u2715", card("2c"), dead, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The name with “✕” needs UTF-8, or the catalogue's state would not match.
        auto shown = stage(u"PlayingCard"_s, QString::fromUtf8(c.state));
        ASSERT_TRUE(shown);
        auto* playing = qobject_cast<PlayingCard*>(shown.get());
        // Some stages are the card itself, while others place it in a wrapper; the search covers
        // the second kind.
        if (!playing)
            playing = shown->findChild<PlayingCard*>();
        ASSERT_TRUE(playing);
        const PlayingCard::Options& options = playing->options();
        EXPECT_EQ(options.face, c.face);
        EXPECT_EQ(options.size, c.size);
        EXPECT_EQ(options.usedTwice, c.usedTwice);
        EXPECT_TRUE(options.lifted);
        // The sample cards are lifted but otherwise plain: if just one of these four is set, the
        // check fails.
        EXPECT_FALSE(options.isTarget || options.isInUse || options.isMarked || options.outline);
        EXPECT_EQ(playing->scale(), 1);
        // The deck's colors follow the settings that the stage was built with, so the expected
        // value is read from there and not written out.
        EXPECT_EQ(playing->spec().deck, settings.cardColorMode());
    }
}

TEST_F(GalleryStagesTest, TheDeadCardsCrossSitsOnTheCardsCornerInsideTheStage)
{
    auto shown = stage(u"PlayingCard"_s, u"a dead card's \u2715"_s);
    ASSERT_TRUE(shown);
    auto* card = shown->findChild<PlayingCard*>();
    auto* remove = shown->findChild<PlayingCardRemoveButton*>();
    ASSERT_TRUE(card && remove);
    EXPECT_EQ(remove->help(), u"Put this card back"_s);
    EXPECT_EQ(remove->tone(), PlayingCardRemoveButton::Tone::quiet);
    EXPECT_EQ(remove->scale(), 1);
    // Nothing of the button is cut off by the stage's edges.
    EXPECT_TRUE(shown->rect().contains(remove->geometry()));
    // The corner is taken from the card's drawn rectangle, not from the widget's edge, and mapped
    // into the stage's coordinates.
    const QPointF corner = card->mapTo(shown.get(), card->cardRect().topRight().toPoint());
    const QRect button = remove->geometry();
    // QRect::right() is one less than the real edge: with left 10 and width 16 it gives 25, while
    // the button ends at 26. The button reaches past the corner by the offset, to the right here
    // and upwards on the next line, give or take a pixel of rounding.
    EXPECT_NEAR(button.right() + 1 - corner.x(), PlayingCardRemoveButton::offset, 1);
    EXPECT_NEAR(corner.y() - button.top(), PlayingCardRemoveButton::offset, 1);
    // click() also works on a button that was never shown. The card has to keep its face, as the
    // cross only looks live in this stage.
    remove->click();
    EXPECT_EQ(card->options().face, PlayingCard::Face::of(*Card::from("2c")));
}

TEST_F(GalleryStagesTest, TheDimmedPillIsTheDroppedPillAtReducedOpacity)
{
    struct Case {
        const char* state;
        QString name;
        QString word;
        double opacity;
    };
    // “dimmed” expects the name and word of “dropped”; only the opacity of 0.45 sets it apart.
    for (const Case& c : {Case{"kept", u"One Pair"_s, u"kept"_s, 1}, Case{"dropped", u"High Cards"_s, u"dropped"_s, 1},
                          Case{"dimmed", u"High Cards"_s, u"dropped"_s, 0.45}}) {
        SCOPED_TRACE(c.state);
        auto shown = stage(u"FilterPill"_s, QString::fromLatin1(c.state));
        auto* pill = qobject_cast<FilterPillView*>(shown.get());
        ASSERT_TRUE(pill);
        EXPECT_EQ(pill->pill().name, c.name);
        EXPECT_EQ(pill->pill().stateWord, c.word);
        EXPECT_DOUBLE_EQ(pill->opacity(), c.opacity);
    }
    auto dropped = stage(u"FilterPill"_s, u"dropped"_s);
    auto dimmed = stage(u"FilterPill"_s, u"dimmed"_s);
    // The casts are unchecked, but the loop above has already asserted the type for both states.
    // Comparing the whole pill also covers the fields that the table leaves out.
    EXPECT_EQ(static_cast<FilterPillView*>(dimmed.get())->pill(), static_cast<FilterPillView*>(dropped.get())->pill());
}

} // namespace gallerystagestests
