/*
 * Checks the view that splits a villain's range into bands by Hero's equity, lists the hands that
 * beat Hero now, or shows a note in place of both. The tests build the view straight from a
 * hand-written model, so no equity is computed, then compare its child widgets' sizes, colours and
 * positions.
 */
#include "Corvane/components/design/Note.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "Corvane/views/equity/EquityInsideRangeView.h"
#include "Corvane/views/equity/EquityTexts.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace equityinsiderangetests {

using Inside = EquityInsideRange;

// The counts add up to the 12 combos of the subtitle: 6, 0, 0.1 and 5.9. In each row the first
// flag goes with a green bar, and the second marks an empty band, set just for the count of 0 and
// not for 0.1.
Inside bands(std::optional<Inside::BeatYouNow> beat)
{
    Inside::Rows rows;
    rows.subtitle = u"his 12 combos, by Hero’s equity against each"_s;
    rows.rows = {{u"Over 75%"_s, u"6"_s, u"50%"_s, 0.5, true, false},
                 {u"50–75%"_s, u"0"_s, u"0%"_s, 0, true, true},
                 {u"25–50%"_s, u"0.1"_s, u"0.6%"_s, 0.006, false, false},
                 {u"Under 25%"_s, u"5.9"_s, u"49.4%"_s, 0.494, false, false}};
    rows.beatYouNow = std::move(beat);
    return {rows};
}

class EquityInsideRangeViewTest : public CardTest {};

TEST_F(EquityInsideRangeViewTest, BandsKeepTheirColumnsAndColourTheUpperTwoGreen)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        // The scale is set before the view is built, and each pass builds a new one. At 1.5 the
        // columns of 70, 40 and 46 become 105, 60 and 69, and a row grows from 20 to 30.
        context->setScale(ws);
        EquityInsideRangeView view(bands(std::nullopt), theme, window.get());
        show(view);
        QApplication::processEvents();
        EXPECT_EQ(view.titleText()->text(), u"INSIDE HIS RANGE"_s);
        EXPECT_EQ(view.subtitle()->text(), u"his 12 combos, by Hero’s equity against each"_s);
        ASSERT_EQ(view.bandRows().size(), 4u);
        const NamedColor* bars[] = {&Palette::positive, &Palette::positive, &Palette::negative, &Palette::negative};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& band = view.bandRows()[i];
            EXPECT_EQ(band.label->width(), qRound(70 * ws));
            EXPECT_EQ(band.combos->width(), qRound(40 * ws));
            EXPECT_EQ(band.share->width(), qRound(46 * ws));
            EXPECT_EQ(band.row->height(), qRound(20 * ws));
            ASSERT_EQ(band.bar->shares().size(), 1u);
            EXPECT_EQ(band.bar->shares()[0].color, *bars[i]);
        }
        // An empty band keeps its row, its count in the secondary ink.
        EXPECT_EQ(view.bandRows()[1].bar->shares()[0].fraction, 0);
        EXPECT_EQ(view.bandRows()[1].combos->color(), Palette::textSecondary);
        EXPECT_EQ(view.bandRows()[0].combos->color(), Palette::textPrimary);
        // A tiny share stays as it is and isn't rounded down to an empty bar.
        EXPECT_EQ(view.bandRows()[2].bar->shares()[0].fraction, 0.006);
        EXPECT_EQ(view.beatLabel(), nullptr);
    }
}

TEST_F(EquityInsideRangeViewTest, ALongBeatListWrapsUnderItselfWhileItsLabelAndCountStayOnTop)
{
    QString hands;
    for (const char* name : {"AA", "KK", "QQ", "AKs", "AKo", "AQs", "AQo", "AJs", "KQs", "KJs", "QJs", "JTs", "T9s"})
        hands += (hands.isEmpty() ? u""_s : u" · "_s) + QString::fromLatin1(name);
    EquityInsideRangeView view(bands(Inside::BeatYouNow{hands, u"62 combos"_s}), theme, window.get());
    show(view);
    // The height is asked for at the width of 300 the view is then given, so the wrapped list
    // fits. The window gets the same 40 px of spare height.
    window->resize(300, view.heightForWidth(300) + 40);
    view.resize(300, view.heightForWidth(300) + 40);
    QApplication::processEvents();
    ASSERT_NE(view.beatHands(), nullptr);

    EXPECT_EQ(view.beatLabel()->text(), u"Beat you now"_s);
    // The label takes one line, so a taller list shows that the hands have wrapped. Equal tops
    // keep the label and the count on the list's first line.
    EXPECT_GT(view.beatHands()->height(), view.beatLabel()->height());
    EXPECT_EQ(view.beatLabel()->y(), view.beatHands()->y());
    EXPECT_EQ(view.beatCombos()->y(), view.beatHands()->y());
    EXPECT_GT(view.beatCombos()->x(), view.beatHands()->geometry().right());
}

TEST_F(EquityInsideRangeViewTest, ANoteShowsUnderTheTitleInPlaceOfTheBands)
{
    EquityInsideRangeView view(Inside{Inside::Note{u"Shows from the flop on."_s}}, theme, window.get());
    show(view);
    QApplication::processEvents();
    EXPECT_EQ(view.titleText()->text(), u"INSIDE HIS RANGE"_s);
    ASSERT_NE(view.note(), nullptr);
    EXPECT_EQ(view.note()->spec(), (Note::Spec{u"Shows from the flop on."_s, true}));
    EXPECT_EQ(view.note()->dismissButton(), nullptr);
    EXPECT_TRUE(view.bandRows().empty());
    // Setting a new model on the same view must replace the content both ways: the note is gone,
    // not just hidden, and the four bands are built.
    view.setModel(bands(std::nullopt));
    EXPECT_EQ(view.note(), nullptr);
    EXPECT_EQ(view.bandRows().size(), 4u);
}

} // namespace equityinsiderangetests
