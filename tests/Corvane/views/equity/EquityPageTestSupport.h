#pragma once

#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/equity/EquityCardSlot.h"
#include "Corvane/views/equity/EquityView.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QTest>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane::equitypagetest {

using cardtest::card;

inline WeightedRange rangeOf(std::initializer_list<std::string_view> combos, double weight = 1.0)
{
    WeightedRange range;
    for (const std::string_view text : combos) {
        const Card first = *Card::from(text.substr(0, 2));
        const Card second = *Card::from(text.substr(2, 2));
        range.set(HandCombo(first, second), weight);
    }
    return range;
}

inline CardMask cards(std::initializer_list<const char*> texts)
{
    CardMask mask = 0;
    for (const char* text : texts)
        mask |= card(text).mask();
    return mask;
}

// An open spot whose equity rounds run inline on the real engine, and an Equity page over it in
// a window with room for its pickers. Every set of sides the page hands the session is noted.
class EquityPageTest : public cardtest::CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        session = std::make_unique<SpotSession>(executor, computeEquityRound, AnalyticsRecorder{});
        QObject::connect(&session->liveEquity(), &EquityLiveModel::sidesChanged,
                         [this] { edits.push_back(session->liveEquity().sides()); });
    }
    void TearDown() override
    {
        delete page;
        page = nullptr;
        CardTest::TearDown();
        session.reset();
    }

    // Villain seats 1 to 3 with these ranges, the board, and Hero's cards (none: no cards).
    void spot(std::vector<WeightedRange> villains, std::vector<std::optional<Card>> board,
              std::optional<std::array<Card, 2>> hero)
    {
        SpotSession::VillainFlags present{false, false, false};
        for (std::size_t seat = 0; seat < villains.size(); ++seat) {
            present[seat] = true;
            session->seatModel(int(seat) + 1)->setWeighted(villains[seat]);
            session->seatModel(int(seat) + 1)->recompose();
        }
        session->setVillainsPresent(present);
        session->analyzer()->setBoard(board);
        EquitySides sides;
        if (hero) {
            sides.heroCard1 = (*hero)[0];
            sides.heroCard2 = (*hero)[1];
        }
        session->liveEquity().setSidesOpened(true);
        session->updateLiveEquitySides(sides);
    }

    static std::vector<EquityVillain> villainsUpTo(int count)
    {
        const std::array<NamedColor, 3> colors{Palette::villain1, Palette::villain2, Palette::villain3};
        std::vector<EquityVillain> villains;
        for (int slot = 1; slot <= count; ++slot) {
            const QString name = QStringLiteral("Villain %1").arg(slot);
            villains.push_back({slot, name, name, colors[std::size_t(slot - 1)], {}});
        }
        return villains;
    }

    // The page over the spot, shown; edits made before it count no more.
    EquityView& makePage(std::vector<EquityVillain> villains, std::optional<EquityPlayedHand> played = std::nullopt,
                         std::optional<SpotReplayStore::Plan> plan = std::nullopt)
    {
        page = new EquityView({.live = session->liveEquity(),
                               .villains = std::move(villains),
                               .heroLabel = QStringLiteral("Hero"),
                               .deadCards = dead,
                               .replayPlan = [plan] { return plan; },
                               .playedHand = std::move(played),
                               .rangeLoadItems = loader},
                              *session, theme, *settings, window.get());
        page->setMinimumWidth(420);
        window->setMinimumSize(640, 620);
        show(*page);
        // A page made in a window already up is not shown with it.
        page->show();
        page->resize(420, page->heightForWidth(420) > 0 ? page->heightForWidth(420) : page->sizeHint().height());
        QApplication::processEvents();
        edits.clear();
        return *page;
    }

    void click(QWidget* widget, QPoint at = {})
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        QApplication::processEvents();
    }

    void clickSlot(EquityCardSlot* slot) { click(slot, slot->cardRect().center().toPoint()); }

    InlineExecutor executor;
    std::unique_ptr<SpotSession> session;
    std::vector<Card> dead;
    std::vector<EquitySides> edits;
    // What fills the Ranges pop-up; none leaves the page's own line.
    EquityView::RangeLoadItems loader;
    EquityView* page = nullptr;
};

} // namespace corvane::equitypagetest
