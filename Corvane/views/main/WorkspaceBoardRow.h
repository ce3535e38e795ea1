#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
// clang-format on

#include "Corvane/analysis/BoardGhosts.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/NextCardModel.h"
#include "Corvane/hands/HandBlockContent.h"

#include <functional>
#include <optional>

class QWidget;

namespace corvane {

class AppSettings;
class Block;
class BlockVisibility;
class BoardCursorNote;
class BoardSelectorView;
class BoardSlots;
class EquityLiveModel;
class Preferences;
class SpotSession;
class Theme;

// The Board row on top of the block area: the Board block's card, which folds to the board's
// line and offers no move as it always stays first, over the board editor. The editor's ghost
// cards move the played hand's replay cursor; its turn and river picker colours by the Next
// Card grid of the spot's live equity.
class WorkspaceBoardRow {
public:
    struct Context {
        SpotSession& session;
        BlockVisibility& blocks;
        Preferences& defaults;
        const Theme& theme;
        const AppSettings& settings;
        // The seat names the picker's colours are measured for.
        std::function<EquityHeadline::Names()> names;
        // The spot's played hand as the page holds it.
        std::function<const std::optional<HandBlockContent>&()> playedHand;
        // Moves the played hand's replay cursor to a street.
        std::function<void(HHStreet)> setReplayCursor;
        std::function<void()> customize;
    };

    // The app-wide switch of the picker's equity colours, on when never set.
    static const QString colorsKey;

    // The card, built closed or open as the Board's fold flag says.
    static Block* make(Context context, QWidget* parent);
    // The folded line and the ghosts as the board and the played hand stand now.
    static void refresh(Block& board, const BoardSlots& cards, const std::optional<HandBlockContent>& hand);
    // The editor while the card is open; null while it is folded.
    static BoardSelectorView* selector(const Block& board);
    // The note of the replay cursor's street beside the editor; null while the card is folded.
    static BoardCursorNote* cursorNote(const Block& board);

    // What the ghosts read of the played hand; none without one.
    static std::optional<BoardGhosts::Plan> ghostPlan(const std::optional<HandBlockContent>& hand);
    // The Next Card reading of the live equity with the matchup of the Equity headline.
    static NextCardModel nextCard(const EquityLiveModel& live, const EquityHeadline::Names& names);
};

} // namespace corvane
