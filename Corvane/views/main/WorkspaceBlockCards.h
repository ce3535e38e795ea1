#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
#include <QStringList>
// clang-format on

#include "Corvane/components/design/Block.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/equity/EquityVillain.h"
#include "CorvaneCore/cards/Card.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace corvane {

class AppSettings;
class AnalysisFoldScope;
class OnboardingTour;
class TourStepHook;
class BlockVisibility;
class CommandBus;
class SpotStore;
class EquityLiveModel;
class Preferences;
class SpotSession;
class SummaryBlock;
class Theme;

// The block of each workspace key under the Board row: its card with the title, the seat tag,
// the summary shown while folded, the fold and hide flags and the block menu, over the block's
// content. The cards stay when the models they show change and work out their folded lines
// themselves; a card that follows the seat being edited is made again when another seat is
// selected.
class WorkspaceBlockCards {
public:
    struct Context {
        SpotSession& session;
        BlockVisibility& blocks;
        Preferences& defaults;
        const Theme& theme;
        // The seat names of the Equity and Next Card blocks, and the Equity block's villains.
        std::function<EquityHeadline::Names()> names;
        std::function<std::vector<EquityVillain>()> villains;
        // The spot's played hand as the page holds it.
        std::function<const std::optional<HandBlockContent>&()> playedHand;
        std::function<void()> customize;
        // The deck the Equity, Next Card and Dead Cards blocks draw their cards in.
        const AppSettings& settings;
        // Where the Hand block stores the replay cursor, labels and notes, and posts its commands.
        SpotStore& store;
        CommandBus& bus;
        // Fills the Equity page's Ranges pop-up for a seat; none shows that there is nothing yet.
        EquityView::RangeLoadItems rangeLoadItems = {};
        // Whether the spot is the tab in front.
        std::function<bool()> inFront = {};
        // Brings the Settings window forward, from a per-spot popup.
        std::function<void()> openSettings = {};
        // The window's tour while it runs in this spot's tab, in front; else null.
        std::function<OnboardingTour*()> tour = {};
    };

    explicit WorkspaceBlockCards(Context context);
    ~WorkspaceBlockCards();

    // Every block but the Board in the user's order, hidden ones included.
    QStringList orderedKeys() const;

    // The card of a key, built closed or open as its fold flag says; null for a key that is no
    // block under the Board row. The Hand block is a plain card; the others fold.
    QWidget* make(const QString& key, QWidget* parent) const;
    // The card's menu, fold state and content as the order and the spot stand now.
    void refresh(QWidget& block, const QString& key) const;
    // Whether the Notes block's well fills the height its card is given, now and whenever the
    // card opens again.
    void setNotesFills(QWidget& block, bool fills);
    // Analysis, Filters and Range Adjustments show the seat being edited.
    static bool followsSeat(const QString& key);

    // The tag of the seat being edited: "Hero", or "Villain n" in that villain's colours.
    static Block::Tag seatTag(int activeCast);
    // The one-line summary a folded card shows.
    QString summary(const QString& key) const;
    // Move Up and Move Down only where the key can move in the order, hidden blocks counted.
    BlockMenu menu(const QString& key) const;
    // Swaps the block with its neighbour before (-1) or after (+1) it in the user's order.
    void move(const QString& key, int offset) const;
    // Puts the dragged block at the target's place: after it when dragged down, before it when
    // dragged up.
    void moveTo(const QString& dragged, const QString& target) const;

    // What the Equity block is handed of the played hand: its replay plan, and its prices and
    // shown cards; none without a played hand.
    std::optional<SpotReplayStore::Plan> replayPlan() const;
    std::optional<EquityPlayedHand> equityPlayedHand() const;

    // Next Card's folded line: "worst …" and "best …" of its grid, empty for a note or a wait.
    static QString nextCardSummary(const EquityLiveModel& live, const EquityHeadline::Names& names);
    // Measures Next Card against another villain at once; the chosen one asks for nothing new.
    static void pickNextCardVillain(SpotSession& session, int slot);
    // Deals the card into the first empty board slot, whatever slot the board's picker aims at.
    static void dealNextCard(SpotSession& session, Card card);
    // The colour of a villain seat in Next Card; the accent for any other index.
    static const NamedColor& villainColor(int villain);

private:
    void watchSources(SummaryBlock& block, const QString& key) const;
    BlockCard::Actions cardActions(const QString& key) const;
    void storeOrder(const QStringList& order) const;
    QWidget* content(const QString& key) const;
    // The one line under a block's title that shows only its summary.
    QString contentLine(const QString& key) const;
    EquityView::Inputs equityInputs() const;
    // The Analysis block's tools, side by side: the fold button and the preflop gear.
    QWidget* analysisTools() const;

    Context mContext;
    // The Analysis tree's fold ids for the fold button, kept as long as the page.
    std::unique_ptr<AnalysisFoldScope> mFoldScope;
    // What the Analysis tells the running tour.
    std::unique_ptr<TourStepHook> mTourSteps;
    bool mNotesFills = false;
};

} // namespace corvane
