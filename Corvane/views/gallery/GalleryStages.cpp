/*
 * Builds the widget that shows one state of one catalogue entry, filled with fixed sample values.
 * Control enters at galleryStage, which first checks the entry and state against
 * ComponentCatalogue, then picks a builder by entry name and leaves names without a builder here
 * to galleryLiveStage. A builder compares the state with literal strings and adjusts its sample to
 * match; a state it does not name gets its default sample, so a misspelt literal shows the wrong
 * sample instead of failing. Nothing is kept between calls, and the handlers passed in have no
 * effect on the program.
 */
#include "Corvane/views/gallery/GalleryStages.h"

#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/ComponentCatalogue.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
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
#include "Corvane/views/gallery/GalleryLiveStages.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The Random Flop spec stands for whatever catalogue state the chain below does not name. Spec
// values are given by position, so a change in the member order of PushButton::Spec has to be
// carried through each of these lists.
QWidget* pushButtonStage(const QString& state, const Theme& theme, QWidget* parent)
{
    using Size = MacControlSize;
    PushButton::Spec spec{u"Random Flop"_s,        Size::small, false, true, false, std::nullopt,
                          u"Deal a random flop"_s, std::nullopt};
    if (state == u"default"_s)
        spec = {u"Save Spot"_s, Size::regular, true, true, false, std::nullopt, u"Save this spot"_s, std::nullopt};
    else if (state == u"disabled"_s)
        spec = {u"Calc"_s, Size::small, false, false, false, u"Needs a villain range"_s, std::nullopt, std::nullopt};
    else if (state == u"small"_s)
        spec = {u"Clear"_s, Size::small, false, true, false, std::nullopt, u"Empty the range"_s, std::nullopt};
    else if (state == u"regular"_s)
        spec = {u"Import 12 Hands"_s, Size::regular, false, true, false, std::nullopt, std::nullopt, std::nullopt};
    return new PushButton(
        spec, [] {}, theme, parent);
}

// The state literals, symbols included, must equal the catalogue's text character for character;
// otherwise the reorder hint is shown instead.
QWidget* noteStage(const QString& state, const Theme& theme, QWidget* parent)
{
    Note::Spec spec{u"Drag to reorder. Where two groups share a hand, the higher one counts."_s, false};
    if (state == u"an empty state"_s)
        spec = {u"No spots yet — create one with ＋ New Spot."_s, false};
    else if (state == u"with ⓘ"_s)
        spec = {u"Add a villain (＋ Villain)"_s, true};
    return new Note(spec, std::nullopt, {}, u"Dismiss"_s, theme, parent);
}

QWidget* toastStage(const QString& state, const Theme& theme, QWidget* parent)
{
    // Drawn in place, through no slot or host, so nothing times it out.
    const Toast::Spec spec =
        state == u"nothing happened"_s
            ? Toast::Spec{u"Nothing to import — the selected hands are already in "_s + u"Sunday"_s, false}
            : Toast::Spec{u"Saved “BTN Open”"_s, true};
    // One state alone, "nothing happened", passes false as the second value; any other gives the
    // saved message with true.
    return new Toast(spec, theme, parent);
}

QWidget* castChipStage(const QString& state, const Theme& theme, QWidget* parent)
{
    // This state is a widget of another class with no player or combos, so it returns before a
    // CastChip spec is built.
    if (state == u"add a villain"_s)
        return new CastChipAddVillain(
            u"Add a villain range (up to 3)"_s, [] {}, theme, parent);
    using Player = CastChipPlayer;
    // The hero sample serves both the active chip and the default, which differ in one flag. The
    // percentages are typed text, not computed: they are shares of the 1326 two-card hands, so 418
    // / 1326 gives 31.5% and 6 / 1326 rounds to 0.5%. Change the combos in range and the
    // percentage must be changed by hand.
    CastChip::Spec spec{Player::hero,         u"Hero · BTN"_s,
                        u"405.5 combos"_s,    u"418 combos in range · 31.5% of all hands"_s,
                        state == u"active"_s, false};
    if (state == u"Villain 1"_s)
        spec = {Player::villain1,
                u"Villain 1 · BB"_s,
                u"212 combos"_s,
                u"212 combos in range · 16% of all hands"_s,
                false,
                true};
    else if (state == u"Villain 2"_s)
        spec = {Player::villain2,
                u"Villain 2 · CO"_s,
                u"96.5 combos"_s,
                u"98 combos in range · 7.4% of all hands"_s,
                false,
                true};
    else if (state == u"Villain 3"_s)
        spec = {Player::villain3,
                u"Villain 3 · SB"_s,
                u"1 combo"_s,
                u"6 combos in range · 0.5% of all hands"_s,
                false,
                true};
    // A removable chip's cross does nothing; the menu stays empty.
    const std::function<void()> remove = spec.canRemove ? std::function<void()>([] {}) : std::function<void()>();
    // The remove handler is a callable that does nothing when spec.canRemove is set and an empty
    // std::function otherwise. The two are not the same: an empty one tests false, and calling it
    // throws std::bad_function_call.
    return new CastChip(
        spec, [] {}, remove, [](QMenu&) {}, theme, parent);
}

QWidget* bannerStage(const QString& state, const Theme& theme, QWidget* parent)
{
    using Line = BannerStack::Line;
    // Each line gets a new random id whenever the stage is built, so ids cannot be used to match
    // lines between two builds.
    std::vector<Line> lines{
        {Uuid::random(), Line::Kind::risk, u"Corvane could not save the spots — The disk is full."_s, true}};
    // Stacking adds a second line below the first one, so both states share the same opening
    // message.
    if (state == u"stacked"_s)
        lines.push_back({Uuid::random(), Line::Kind::risk,
                         u"Corvane could not read the saved ranges — The file is damaged."_s, true});
    // The lines are moved into the stack and must not be read after this call.
    auto* stack = new BannerStack(
        std::move(lines), [](const Uuid&) {}, theme, parent);
    // 360 wide, or the cell's width where that is less, so a narrow window wraps the messages.
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stack->setMaximumWidth(360);
    return stack;
}

QWidget* analysisRowStage(const QString& state, const Theme& theme, QWidget* parent)
{
    using Tier = AnalysisRowHue::Tier;
    using Fold = AnalysisRow::Fold;
    // Takes the values that differ between the samples and fixes the rest, so a new state needs
    // only one call.
    const auto row = [](QString name, double share, double combos, Tier tier, int level, StatFilterMode filter,
                        Fold fold) {
        return AnalysisRow::Spec{std::move(name), share, combos,      AnalysisRowHue(tier), level, filter, fold,
                                 false,           true,  std::nullopt};
    };
    // The shares are typed in and agree with a total of 405.5 combos: 9 / 405.5 is 2.2%, 124 /
    // 405.5 is 30.6% and 166.5 / 405.5 is 41.1%. Keep that total when changing a row, or the
    // samples contradict each other.
    AnalysisRow::Spec spec = row(u"Three of a Kind"_s, 2.2, 9, Tier::made3, 0, StatFilterMode::none, Fold::folded);
    if (state == u"draw"_s)
        spec = row(u"Backdoor FD"_s, 30.6, 124, Tier::draw, 0, StatFilterMode::none, Fold::none);
    else if (state == u"no made hand"_s)
        spec = row(u"High Cards"_s, 23.7, 96, Tier::noMade, 0, StatFilterMode::none, Fold::folded);
    else if (state == u"sub-row"_s)
        spec = row(u"Top Pair"_s, 17.4, 70.5, Tier::made1, 1, StatFilterMode::none, Fold::none);
    else if (state == u"folded"_s)
        spec = row(u"One Pair"_s, 41.1, 166.5, Tier::made1, 0, StatFilterMode::none, Fold::folded);
    else if (state == u"kept"_s)
        spec = row(u"Top Pair"_s, 17.4, 70.5, Tier::made1, 1, StatFilterMode::keep, Fold::none);
    else if (state == u"deleted"_s)
        spec = row(u"Bottom Pair"_s, 1.5, 6, Tier::made1, 1, StatFilterMode::delete_, Fold::none);
    auto* shown = new AnalysisRow(spec, {}, {}, std::nullopt, theme, parent);
    // Only the width is fixed; the height stays with the row's own size hint and the layout.
    shown->setFixedWidth(240);
    return shown;
}

QWidget* equityResultStage(const QString& state, const Theme& theme, QWidget* parent)
{
    using Method = NumberFormat::EquityMethod;
    using Hero = EquityResultView::Hero;
    // The parsed cards are dereferenced without a check, so pass only literals that Card::from
    // accepts, such as "Ah".
    const auto hand = [](const char* first, const char* second) {
        return Hero::hand(HandCombo(*Card::from(first), *Card::from(second)));
    };
    // The first four figures hang together in each sample: the first is the second plus half the
    // third, and the second to fourth add up to 100. Here 86.4 + 5.4 / 2 = 89.1 and 86.4 + 5.4 +
    // 8.2 = 100.
    EquityResultView::Spec spec{89.1, 86.4,  5.4,  8.2, Method::exact, hand("Ah", "Kd"), u"Villain 1 · BB"_s,
                                212,  false, 10000};
    // Both states share one set of figures; only the flag set by the comparison with "out of date"
    // tells them apart.
    if (state == u"estimate"_s || state == u"out of date"_s)
        spec = {53.6,
                51.3,
                4.6,
                44.1,
                Method::estimate,
                Hero::range(405.5),
                u"Villain 1 · BB"_s,
                212,
                state == u"out of date"_s,
                10000};
    else if (state == u"hand against a range"_s)
        spec = {78.6, 78.0, 1.2, 20.8, Method::exact, hand("Ks", "Kh"), u"Villain 2 · CO"_s, 96.5, false, 10000};
    else if (state == u"range against a range"_s)
        spec = {49.3, 46.2, 6.1, 47.7, Method::estimate, Hero::range(212), u"Villain 2 · CO"_s, 96.5, false, 10000};
    auto* shown = new EquityResultView(spec, std::nullopt, theme, parent);
    shown->setFixedWidth(240);
    return shown;
}

QWidget* gridCellStage(const QString& state, const Theme& theme, QWidget* parent)
{
    // Starts each sample as an in-range cell with the range display and the by-type hue. The
    // branches below call this first and change single fields afterwards, because the assignment
    // replaces the whole spec.
    const auto cell = [](QString label, CellKind kind, std::optional<QString> count, double weight) {
        GridCell::Spec spec;
        spec.label = std::move(label);
        spec.kind = kind;
        spec.count = std::move(count);
        spec.weight = weight;
        spec.inRange = true;
        spec.display = GridCell::Display::range();
        spec.hue = GridCell::Hue::byType();
        spec.cellHeight = 39;
        return spec;
    };
    // Counts follow the deck: a suited hand has 4 combos, one per suit, a pair 6, and an offsuit
    // hand 4 × 3 = 12.
    GridCell::Spec spec = cell(u"AKs"_s, CellKind::suited, u"4"_s, 1);
    if (state == u"pair"_s) {
        spec = cell(u"QQ"_s, CellKind::pair, u"6"_s, 1);
    } else if (state == u"offsuit"_s) {
        spec = cell(u"AKo"_s, CellKind::offsuit, u"12"_s, 1);
    } else if (state == u"out of range"_s) {
        // With no count and a weight of 0 the cell still has inRange set by the helper, so the
        // next line has to clear it.
        spec = cell(u"72o"_s, CellKind::offsuit, std::nullopt, 0);
        spec.inRange = false;
    } else if (state == u"part weight"_s) {
        // Half of the 4 suited combos, so the count of 2 and the weight of 0.5 must change
        // together.
        spec = cell(u"KJs"_s, CellKind::suited, u"2"_s, 0.5);
    } else if (state == u"soft tone"_s) {
        spec = cell(u"AQs"_s, CellKind::suited, u"4"_s, 1);
        spec.tone = GridCell::Tone::soft;
    } else if (state == u"strength view"_s) {
        spec = cell(u"JJ"_s, CellKind::pair, u"6"_s, 1);
        spec.display = GridCell::Display::strength(GridCell::Strength::top);
    } else if (state == u"dead"_s) {
        // The cell stays in range at full weight but has no count; isDead is what marks it out
        // from an ordinary suited cell.
        spec = cell(u"A5s"_s, CellKind::suited, std::nullopt, 1);
        spec.isDead = true;
    }
    auto* shown = new GridCell(spec, theme, parent);
    // The height repeats the 39 given as cellHeight in the helper above; change both together.
    shown->setFixedSize(49, 39);
    return shown;
}

// A tab on the window's background, as the tab strip shows it.
class GalleryTabBackdrop final : public QWidget {
public:
    // The theme is held by reference, not copied, so it must outlive this widget.
    GalleryTabBackdrop(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        // The colour is looked up at each paint, so a repaint is enough to follow an appearance
        // change. Naming this as the receiver ends the connection when the widget is destroyed,
        // and qOverload<> picks the update() without arguments.
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The temporary painter lives until the end of this statement, so painting has ended
        // before the handler returns.
        QPainter(this).fillRect(rect(), Palette::canvas.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

QWidget* tabStripStage(const QString& state, const Theme& theme, QWidget* parent)
{
    using Kind = TabStripTab::Kind;
    TabStripTab::Spec spec{Kind::spot, u"BTN vs BB"_s, false, false, false};
    // The rename handler must return a bool, and it answers true without storing the name, so the
    // sample's spec keeps its own.
    TabStripTab::Actions actions{
        .onSelect = [] {},
        .onClose = [] {},
        .onBeginRename = [] {},
        .onCommitRename = [](const QString&) { return true; },
        .onEndRename = [] {},
    };
    // Home replaces both the spec and the actions, while the other states change one field of the
    // spot sample and keep its handlers.
    if (state == u"Home"_s) {
        spec = {Kind::home, u"Home"_s, false, false, false};
        // Selection alone keeps a handler; the rest are empty functions, not ones that do nothing.
        actions = {.onSelect = [] {}, .onClose = {}, .onBeginRename = {}, .onCommitRename = {}, .onEndRename = {}};
    } else if (state == u"active"_s) {
        spec.isActive = true;
    } else if (state == u"untitled"_s) {
        spec.name = u"Untitled 2"_s;
    }
    auto* backdrop = new GalleryTabBackdrop(theme, parent);
    auto* row = new QHBoxLayout(backdrop);
    // Room of 12 at the sides and 6 above, but none below, so the tab reaches the bottom edge of
    // the backdrop.
    row->setContentsMargins(12, 6, 12, 0);
    // The backdrop is the tab's parent and deletes it; the caller handles only the backdrop.
    row->addWidget(new TabStripTab(spec, std::move(actions), theme, backdrop));
    return backdrop;
}

// A card with its remove button over the top-right corner; the room the button takes beyond
// the card is the widget's too.
class GalleryRemovableCard final : public QWidget {
public:
    // Sizes itself in two passes: it places the button against the card at the origin to measure
    // the overhang, then moves the card down by that amount and places the button again. The card
    // needs its size before the first pass, since its width enters the measurement. This happens
    // once, as the final size is fixed.
    GalleryRemovableCard(PlayingCard::Options card, const Theme& theme, const AppSettings& settings, QWidget* parent)
        : QWidget(parent)
    {
        mCard = new PlayingCard(std::move(card), 1, theme, settings, this);
        mRemove = new PlayingCardRemoveButton(
            u"Put this card back"_s, 1, PlayingCardRemoveButton::Tone::quiet, [] {}, theme, this);
        // Where the button lands with the card at the origin tells how far it reaches out.
        mCard->resize(mCard->sizeHint());
        mRemove->placeAt(mCard->cardRect().topRight());
        // A button that lands at y = -6 needs 6 above the card; one that stays within the card's
        // top gives 0, not a negative room.
        const int above = std::max(0, -mRemove->y());
        // QRect::right() is the last column inside the rectangle, one less than x plus width,
        // hence the + 1. A button at x = 22 and 14 wide ends at 22 + 14 = 36, so beside a card
        // widget 30 wide it needs 6 more.
        const int beside = std::max(0, mRemove->geometry().right() + 1 - mCard->width());
        mCard->move(0, above);
        // cardRect() is in the card's own coordinates, so the card's new position is added to get
        // a point in this widget.
        mRemove->placeAt(mCard->geometry().topLeft() + mCard->cardRect().topRight());
        setFixedSize(mCard->width() + beside, mCard->height() + above);
    }

private:
    // Both are children of this widget, which deletes them; the pointers do not own anything.
    PlayingCard* mCard = nullptr;
    PlayingCardRemoveButton* mRemove = nullptr;
};

// Options start as a lifted ace of hearts at the standard size, and the branches override only
// what differs. No branch resets lifted, so it holds for slots and dead cards too.
QWidget* playingCardStage(const QString& state, const Theme& theme, const AppSettings& settings, QWidget* parent)
{
    using Face = PlayingCard::Face;
    const PlayingCard::Size standard = PlayingCard::Size::standard;
    // Shared by the three dead card states so that they stay the same size.
    const PlayingCard::Size deadCard{30, 40, 13, 14};
    // The code must be one Card::from accepts, as the result is dereferenced without a check.
    const auto card = [](const char* code) { return Face::of(*Card::from(code)); };
    PlayingCard::Options options;
    options.lifted = true;
    options.size = standard;
    options.face = card("Ah");
    if (state == u"black suit"_s) {
        options.face = card("Ks");
    } else if (state == u"empty slot"_s) {
        options.face = Face::slot(u"Turn"_s);
    } else if (state == u"used twice"_s) {
        options.face = card("Qh");
        options.size = {36, 46, 13, 14};
        options.usedTwice = u"On the board"_s;
    } else if (state == u"small"_s) {
        options.face = card("7c");
        options.size = {19, 26, 9, 9};
    } else if (state == u"a dead card"_s) {
        options.face = card("Jd");
        options.size = deadCard;
    } else if (state == u"the dead cards' +"_s) {
        // A slot without a label, unlike the "Turn" slot above.
        options.face = Face::slot(std::nullopt);
        options.size = deadCard;
    } else if (state == u"a dead card's \u2715"_s) {
        options.face = card("2c");
        options.size = deadCard;
        // Returns early because this state needs the wrapper that makes room for the button; the
        // others return a bare PlayingCard.
        return new GalleryRemovableCard(options, theme, settings, parent);
    }
    return new PlayingCard(options, 1, theme, settings, parent);
}

QWidget* filterPillStage(const QString& state, const Theme& theme, QWidget* parent)
{
    // One flag picks both the pill and its mode, so the two cannot get out of step. The dimmed
    // state is not kept, so it shows the hcTiersAK pill in delete mode.
    const bool kept = state == u"kept"_s;
    auto* pill = new FilterPillView(
        FilterPill::make(kept ? "onePair" : "hcTiersAK", kept ? StatFilterMode::keep : StatFilterMode::delete_), theme,
        parent);
    // Uses the Filters block's own constant, so a change of the dimming there shows here as well.
    pill->setOpacity(state == u"dimmed"_s ? FiltersBlockView::dimmedOpacity : 1);
    return pill;
}

} // namespace

// Returns null when the entry is unknown or does not list the state, so callers must check the
// result before using it. A new entry needs its name in the catalogue as well as a branch here or
// in galleryLiveStage.
QWidget* galleryStage(const QString& entryName, const QString& state, const Theme& theme, const AppSettings& settings,
                      QWidget* parent)
{
    const auto& entries = ComponentCatalogue::all();
    const auto entry =
        std::ranges::find_if(entries, [&](const auto& candidate) { return candidate.name == entryName; });
    // The end test must come first: it stops the second test from dereferencing an iterator that
    // points at no entry.
    if (entry == entries.end() || !entry->states.contains(state))
        return nullptr;
    if (entryName == u"PushButton"_s)
        return pushButtonStage(state, theme, parent);
    if (entryName == u"Note"_s)
        return noteStage(state, theme, parent);
    if (entryName == u"Toast"_s)
        return toastStage(state, theme, parent);
    if (entryName == u"CastChip"_s)
        return castChipStage(state, theme, parent);
    if (entryName == u"Banner"_s)
        return bannerStage(state, theme, parent);
    if (entryName == u"AnalysisRow"_s)
        return analysisRowStage(state, theme, parent);
    if (entryName == u"EquityResult"_s)
        return equityResultStage(state, theme, parent);
    if (entryName == u"GridCell"_s)
        return gridCellStage(state, theme, parent);
    if (entryName == u"TabStrip"_s)
        return tabStripStage(state, theme, parent);
    if (entryName == u"PlayingCard"_s)
        return playingCardStage(state, theme, settings, parent);
    if (entryName == u"FilterPill"_s)
        return filterPillStage(state, theme, parent);
    // Reached by catalogue entries that no branch above names; the result may again be null.
    return galleryLiveStage(entryName, state, theme, settings, parent);
}

} // namespace corvane
