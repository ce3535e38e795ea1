// Renders the Next Card page (one villain, two villains, the blocked note, a pointed tile with
// its readout) at three block widths, in light and dark at two workspace scales, to PNG files
// under the build folder for a developer to look at. Nothing here compares pixels.

#include "Corvane/views/equity/NextCardView.h"
#include "tests/Corvane/views/equity/NextCardViewTestSupport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace corvane::nextcardtest;
using namespace Qt::StringLiterals;

namespace nextcardviewrendertests {

// The raised card of a workspace block the page sits in.
class BlockSurface : public QWidget {
public:
    // Keeps a reference to the theme and no copy, so the theme has to outlive the widget.
    explicit BlockSurface(const Theme& theme) : mTheme(theme) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // Drawn half a pixel inside the widget, so that the 1 wide border falls on whole pixels
        // and isn't cut off at the edge.
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(outline, Palette::surface.resolve(mTheme.appearance()));
        painter.strokePath(outline, QPen(Palette::border.resolve(mTheme.appearance()), 1));
    }

private:
    const Theme& mTheme;
};

class NextCardViewRender : public CardTest {
protected:
    // The models go first, while everything the base fixture holds is still there.
    void TearDown() override
    {
        models.clear();
        CardTest::TearDown();
    }

    // Declared before the models made with it: members are destroyed in reverse order, so it
    // outlasts them.
    InlineExecutor executor;
    // Held by pointer because views are made over these models: the vector grows with each page,
    // and a model stored by value would move when it does.
    std::vector<std::unique_ptr<EquityLiveModel>> models;
    NextCardCalls calls;
};

} // namespace nextcardviewrendertests

using namespace nextcardviewrendertests;

TEST_F(NextCardViewRender, RendersOneVillainTwoVillainsTheNoteAndAPointedTileAtThreeWidths)
{
    EquityCalcInputs blocked = flopRequest();
    blocked.hero = EquityCalcInputs::Hand{card("As"), card("Jd")};
    struct Page {
        int villains;
        EquityCalcInputs request;
        bool pointed;
    };
    const std::vector<Page> pages{
        {1, flopRequest(), false}, {2, flopRequest(), false}, {2, blocked, false}, {1, flopRequest(), true}};
    // Each width gets its own set of sheets, with the width in the name, such as next-card-w320.
    for (const int width : {320, 480, 700}) {
        SCOPED_TRACE(width);
        renderSheets(u"next-card-w%1"_s.arg(width),
                     [&](QWidget& sheet, const Theme& theme, double scale) -> std::function<void()> {
                         auto* column = new QVBoxLayout(&sheet);
                         column->setContentsMargins(24, 24, 24, 24);
                         column->setSpacing(16);
                         std::vector<NextCardView*> views;
                         for (const Page& page : pages) {
                             models.push_back(answeringModel(executor));
                             // Asked before the view is made, so the view starts over a model that
                             // already has its request.
                             models.back()->request(page.request);
                             auto* surface = new BlockSurface(theme);
                             auto* inside = new QVBoxLayout(surface);
                             const int pad = int(std::lround(14 * scale));
                             inside->setContentsMargins(pad, pad, pad, pad);
                             auto* view = new NextCardView(recordingInputs(*models.back(), page.villains, calls), theme,
                                                           settings.get());
                             // The width is that of the whole block, so the padding on both sides
                             // comes off: at a scale of 1, 320 − 2 × 14 = 292, and at 1.5, 480 − 2
                             // × 21 = 438.
                             view->setFixedWidth(int(std::lround(width * scale)) - 2 * pad);
                             inside->addWidget(view);
                             column->addWidget(surface, 0, Qt::AlignLeft);
                             // Pages that aren't pointed at leave a null, which the loop below
                             // skips.
                             views.push_back(page.pointed ? view : nullptr);
                         }
                         column->addStretch();
                         // The list is copied, since this runs after the builder and its locals
                         // are gone.
                         return [views] {
                             for (NextCardView* view : views) {
                                 if (!view)
                                     continue;
                                 // The tile's place is asked for only now, once the sheet is up
                                 // and the view has its final size.
                                 const QPoint at = view->tileRect(card("Kh")).center().toPoint();
                                 QTest::mouseMove(view, at);
                             }
                         };
                     });
    }
}
