/*
 * Lays out and paints a picker for a single card: a status text and a Done button over a one-pixel
 * divider, with the card grid below. headerHeight() is the shared measure: the size hint, place()
 * and the painting all start from it, which keeps the divider, the button and the grid aligned.
 * Clicks leave through the callbacks in mInputs, and the widget changes no state of its own when
 * they run.
 */
#include "Corvane/components/poker/CardGridPicker.h"

#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/CardPickerGrid.h"

#include <QFontMetricsF>
#include <QKeySequence>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr double headerSide = 14;
constexpr double headerEnd = 10;
constexpr double gridPadding = 12;
// The grid's cards: 36 x 40 with a 12-point rank, rows 5 apart, the card under the pointer grown.
constexpr CardPickerGrid::Look look{{36, 40, 12, 14}, 5, true};

QFont statusFont(double ws)
{
    return TypeStyle::body.font(ws, QFont::DemiBold);
}

} // namespace

CardGridPicker::CardGridPicker(Inputs inputs, const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mEnv(this, theme)
{
    setAccessibleName(mInputs.statusText);
    // Both callbacks are tested before the call because an empty std::function throws when it is
    // called.
    mDone = new PushButton(
        {u"Done"_s, MacControlSize::small, false, true, false, std::nullopt, std::nullopt,
         QKeySequence(Qt::Key_Escape)},
        [this] {
            if (mInputs.onClose)
                mInputs.onClose();
        },
        theme, this);
    mGrid = new CardPickerGrid(theme, settings, this);
    mGrid->setLook(look);
    CardPickerGrid::Cells cells = CardPickerGrid::freeCells();
    // The cells are worked out once, from the cards in use at construction, so a later change
    // needs a new picker. The 0 and false say that no card is marked and that the choice is not
    // full.
    for (CardPickerCell& cell : cells)
        cell.cell = CardPickerRules::cell(cell.card, mInputs.inUse, 0, false);
    mGrid->setCells(cells);
    connect(mGrid, &CardPickerGrid::picked, this, [this](Card card) {
        if (mInputs.onPick)
            mInputs.onPick(card);
    });
    // updateGeometry() only tells a parent layout that the hint changed. If the widget keeps its
    // size no resize event follows, so place() is called directly.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        mGrid->setScale(mEnv.ws());
        updateGeometry();
        place();
    });
    mGrid->setScale(mEnv.ws());
    setFocusProxy(mGrid);
}

// The taller of the text line and the button sets the height: a 22-high button beside a 16-high
// line gives 22 + 2 * 10 = 42 at scale 1.
double CardGridPicker::headerHeight() const
{
    const double ws = mEnv.ws();
    const double line = std::max(TypeStyle::body.lineHeightAt(ws), double(mDone->sizeHint().height()));
    return line + 2 * headerEnd * ws;
}

QSize CardGridPicker::sizeHint() const
{
    const double ws = mEnv.ws();
    const QSizeF grid = CardPickerGrid::size(ws, look);
    // The lone 1 is the divider, which does not scale; place() and paintEvent() count it the same
    // way.
    return QSizeF(grid.width() + 2 * gridPadding * ws, headerHeight() + 1 + grid.height() + 2 * gridPadding * ws)
        .toSize();
}

void CardGridPicker::resizeEvent(QResizeEvent*)
{
    place();
}

void CardGridPicker::place()
{
    const double ws = mEnv.ws();
    const QSize done = mDone->sizeHint();
    const double header = headerHeight();
    mDone->setGeometry(int(std::lround(width() - headerSide * ws - done.width())),
                       int(std::lround((header - done.height()) / 2)), done.width(), done.height());
    const QSizeF grid = CardPickerGrid::size(ws, look);
    mGrid->setGeometry(QRectF(QPointF(gridPadding * ws, header + 1 + gridPadding * ws), grid).toRect());
}

void CardGridPicker::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    const double header = headerHeight();
    painter.setFont(statusFont(ws));
    painter.setPen(Palette::textPrimary.resolve(appearance));
    // The text stops one side padding short of Done, whose position place() has set. With Done at
    // x = 200 and scale 1 the width is 200 - 28 = 172, so the text runs from 14 to 186.
    const QRectF text(headerSide * ws, 0, mDone->x() - 2 * headerSide * ws, header);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(painter.font()).elidedText(mInputs.statusText, Qt::ElideRight, text.width()));
    painter.fillRect(QRectF(0, header, width(), 1), Palette::divider.resolve(appearance));
}

} // namespace corvane
