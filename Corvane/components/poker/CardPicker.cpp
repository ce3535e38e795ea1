/*
 * Surrounds the card grid with parts that come and go: Done, the colour switch, the legend with a
 * line about the pointed card, and the Unknown card. apply() creates or discards those widgets to
 * suit the inputs and the switch, refills the grid and then calls place(). rows() computes the
 * rectangles that sizing, placing and painting share, and it makes room by looking at which
 * widgets exist, so they must be settled before it is asked. Picks leave through mOnPick, where an
 * empty value stands for the Unknown card.
 */
#include "Corvane/components/poker/CardPicker.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/NextCardLegend.h"
#include "Corvane/components/poker/PlayingCard.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString unknownTitle = u"Unknown card"_s;
const QString unknownLine = u"Analysis and Equity average over every card it could be."_s;

// Text goes by the style's own effective scale, not by ws directly, so a line may grow at another
// rate than the paddings around it.
double lineBox(const TypeStyle& style, double ws)
{
    return style.lineHeight * style.effectiveScale(ws);
}

// The baseline of a line of the font centred in a line box.
double baselineIn(const QFontMetricsF& metrics, double top, double height)
{
    // The spare height is split evenly above and below the text: in a box 20 high at top 0, an
    // ascent of 11 and a descent of 3 leave 3 above, so the baseline is at 14.
    return top + (height - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

// The Unknown card: a lifted "?" card that reports no card. The widget keeps room for the
// card's shadow; only the card takes clicks.
class UnknownCardButton : public QAbstractButton {
public:
    UnknownCardButton(const Theme& theme, QWidget* parent) : QAbstractButton(parent), mTheme(theme)
    {
        // Without a focus policy a click on this button leaves the keyboard focus where it was, so
        // the grid does not lose its keys to it.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(unknownTitle);
        setAccessibleDescription(unknownLine);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    // The card comes in the parent's coordinates. The widget's geometry is rounded outward, so
    // mCard is taken from the position after setGeometry() to keep the card's exact place: with a
    // margin of 4, a card at x = 12.5 puts the widget at 8 and the card at 4.5 inside it.
    void place(const QRectF& card, double ws)
    {
        mScale = ws;
        setGeometry(card.marginsAdded(PlayingCard::shadowMargins(ws)).toAlignedRect());
        mCard = QRectF(card.topLeft() - QPointF(pos()), card.size());
        update();
    }

protected:
    bool hitButton(const QPoint& position) const override { return mCard.contains(position); }

    void paintEvent(QPaintEvent*) override
    {
        PlayingCard::Spec spec;
        spec.face = PlayingCard::Face::unknown();
        spec.size = CardPickerCell::cardSize;
        spec.lifted = true;
        QPainter painter(this);
        if (isDown())
            painter.setOpacity(0.8);
        PlayingCard::paint(painter, mCard, spec, mScale, mTheme.appearance());
    }

private:
    const Theme& mTheme;
    double mScale = 1;
    QRectF mCard;
};

// The caller's pointer is cleared at once, so rows() and the painting treat the part as gone while
// the widget itself waits for the event loop. Hiding it first keeps it off the screen until then.
template<typename T>
void discard(T*& widget)
{
    if (!widget)
        return;
    // Later: a click on the widget may be what changed the picker.
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

} // namespace

CardPicker::CardPicker(Inputs inputs, Binding<bool> colorsOn, std::function<void()> onDone,
                       std::function<void(std::optional<Card>)> onPick, const Theme& theme, const AppSettings& settings,
                       QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mColorsOn(std::move(colorsOn)), mOnDone(std::move(onDone)),
      mOnPick(std::move(onPick)), mSettings(settings), mEnv(this, theme)
{
    mGrid = new CardPickerGrid(theme, settings, this);
    // The cards take the keys as soon as the picker opens.
    setFocusProxy(mGrid);
    connect(mGrid, &CardPickerGrid::pointed, this, &CardPicker::point);
    connect(mGrid, &CardPickerGrid::picked, this, [this](Card card) {
        if (mOnPick)
            mOnPick(card);
    });
    // The suit ink of the pointed line is looked up while painting, so a new colour mode needs a
    // repaint and no new layout.
    connect(&settings, &AppSettings::cardColorModeChanged, this, qOverload<>(&QWidget::update));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &CardPicker::apply);
    apply();
}

// mPointed is kept across new inputs, so the line about the pointed card goes on with the same
// card and its new reading.
void CardPicker::setInputs(Inputs inputs)
{
    if (inputs == mInputs)
        return;
    mInputs = std::move(inputs);
    apply();
}

// Serves a change in the value behind mColorsOn. setInputs() cannot notice one, because the
// binding is not part of the inputs it compares.
void CardPicker::refresh()
{
    if (mToggle)
        mToggle->refresh();
    apply();
}

// The colours need both data and a switch that is on; a binding without a getter counts as off.
bool CardPicker::showsColors() const
{
    return hasColors() && mColorsOn.get && mColorsOn.get();
}

// Only the turn and the river of a board can be unknown; flop slots and every other use of the
// picker go without the button.
bool CardPicker::offersUnknownCard() const
{
    const int slot = mInputs.use.slot();
    return mInputs.use.kind() == CardPickerUse::Kind::board && (slot == 3 || slot == 4);
}

// The list is never empty: it holds a single space when there is nothing to tell, else the card,
// title, line and matchup in the order paintPointedLine() draws them.
QStringList CardPicker::pointedLine() const
{
    const std::optional<BoardPickerColors::Help> help =
        mPointed && showsColors() ? mInputs.colors.help(*mPointed) : std::nullopt;
    if (!help)
        return {u" "_s};
    return {QString::fromStdString(help->card.symbolDescription()), help->title, help->line, help->matchup};
}

// Every cell is derived afresh from the inputs. With the colours off the strips are cleared even
// if the inputs still carry tints.
CardPickerGrid::Cells CardPicker::makeCells() const
{
    CardPickerGrid::Cells cells = CardPickerGrid::freeCells();
    const bool colored = showsColors();
    for (CardPickerCell& cell : cells) {
        cell.cell = CardPickerRules::cell(cell.card, mInputs.inUse, mInputs.marked, mInputs.full);
        cell.strip = colored ? mInputs.colors.tint(cell.card) : std::nullopt;
    }
    return cells;
}

// Can run at any time: a part that exists and is still wanted is kept, so the same state creates
// nothing twice. New parts are shown explicitly because a child added to a visible parent stays
// hidden otherwise. place() must come after the creating and discarding, since rows() measures the
// widgets that are left.
void CardPicker::apply()
{
    const Theme& theme = mEnv.theme();
    if (hasDone() && !mDone) {
        mDone = new PushButton(
            {u"Done"_s, MacControlSize::small, true, true, false, std::nullopt, std::nullopt, std::nullopt},
            [this] {
                if (mOnDone)
                    mOnDone();
            },
            theme, this);
        mDone->show();
    } else if (!hasDone()) {
        discard(mDone);
    }
    if (hasColors() && !mToggle) {
        // The toggle gets a wrapper and not mColorsOn itself, so that a click also runs apply().
        // The legend and the strips then follow the switch at once.
        Binding<bool> shown{[this] { return mColorsOn.get(); },
                            [this](const bool& on) {
                                mColorsOn.set(on);
                                apply();
                            }};
        mToggle = new MacToggle(std::move(shown),
                                {u"Color by Hero’s equity"_s, MacToggle::Kind::checkbox, MacControlSize::small,
                                 std::nullopt, true, true, std::nullopt, std::nullopt},
                                theme, this);
        mToggle->show();
    } else if (!hasColors()) {
        discard(mToggle);
    }
    if (showsColors()) {
        const NextCard::Grid& grid = *mInputs.colors.grid;
        if (!mLegend) {
            mLegend = new NextCardLegend(grid.worse, grid.better, grid.same, theme, this);
            mLegend->show();
        } else {
            mLegend->setCounts(grid.worse, grid.better, grid.same);
        }
    } else {
        discard(mLegend);
    }
    if (offersUnknownCard() && !mUnknown) {
        mUnknown = new UnknownCardButton(theme, this);
        // The empty value goes through the same callback as a grid pick, so the receiver handles
        // one kind of report for known and unknown cards.
        connect(mUnknown, &QAbstractButton::clicked, this, [this] {
            if (mOnPick)
                mOnPick(std::nullopt);
        });
        mUnknown->show();
    } else if (!offersUnknownCard()) {
        discard(mUnknown);
    }
    setAccessibleName(CardPickerRules::caption(title()));
    mGrid->setScale(ws());
    mGrid->setCells(makeCells());
    place();
    update();
}

// A running y goes down the picker, and each optional part adds the spacing above itself, so a
// missing part leaves no gap. Its rectangles then keep their defaults, which is why place() and
// paintEvent() test the widget before they use them.
CardPicker::Rows CardPicker::rows() const
{
    const double ws = this->ws();
    const double left = sidePadding * ws;
    const double inner = (pickerWidth - 2 * sidePadding) * ws;
    Rows rows;
    double y = endPadding * ws;
    double header = std::max(headerHeight * ws, lineBox(TypeStyle::bodyStrong, ws));
    if (mDone)
        header = std::max(header, double(mDone->sizeHint().height()));
    rows.header = {left, y, inner, header};
    y += header;
    if (mToggle) {
        const QSize toggle = mToggle->sizeHint();
        y += rowSpacing * ws;
        rows.toggle = {left, y, double(toggle.width()), double(toggle.height())};
        y += toggle.height();
    }
    y += rowSpacing * ws;
    rows.grid = {QPointF(left, y), CardPickerGrid::size(ws)};
    y += rows.grid.height();
    // The pointed line has its room whenever the legend exists, even with no card under the
    // pointer, so moving over the grid does not change the picker's height.
    if (mLegend) {
        y += rowSpacing * ws;
        rows.legend = {left, y, inner, double(mLegend->sizeHint().height())};
        y += rows.legend.height() + legendSpacing * ws;
        rows.pointedLine = {left, y, inner, lineBox(TypeStyle::row, ws)};
        y += rows.pointedLine.height();
    }
    if (mUnknown) {
        y += rowSpacing * ws;
        rows.hairline = {left, y, inner, hairlineHeight};
        y += hairlineHeight + unknownSpacing * ws;
        const QSizeF card(CardPickerCell::cardSize.width * ws, CardPickerCell::cardSize.height * ws);
        const double text = lineBox(TypeStyle::control, ws) + unknownTextSpacing * ws + lineBox(TypeStyle::caption, ws);
        // The taller of the card and the two text lines sets the row, and both are centred in it:
        // a card 40 high beside text 32 high starts at y, and the text at y + 4.
        const double row = std::max(card.height(), text);
        rows.unknownCard = {QPointF(left, y + (row - card.height()) / 2), card};
        const double textLeft = left + card.width() + unknownSpacing * ws;
        rows.unknownText = {textLeft, y + (row - text) / 2, left + inner - textLeft, text};
        y += row;
    }
    rows.height = y + endPadding * ws;
    return rows;
}

QSize CardPicker::sizeHint() const
{
    // Rounding up keeps the last fraction of a pixel inside the widget: a height of 300.4 becomes
    // 301.
    return {int(std::ceil(pickerWidth * ws())), int(std::ceil(rows().height))};
}

// The fixed size is set again on every call, so the widget grows and shrinks with its optional
// parts. Most rectangles are rounded outward here, while the Unknown card gets its exact one
// because the button does its own rounding.
void CardPicker::place()
{
    const Rows at = rows();
    setFixedSize(sizeHint());
    if (mDone) {
        const QSize done = mDone->sizeHint();
        mDone->setGeometry(int(std::lround(at.header.right() - done.width())),
                           int(std::lround(at.header.center().y() - done.height() / 2.0)), done.width(), done.height());
    }
    if (mToggle)
        mToggle->setGeometry(at.toggle.toAlignedRect());
    mGrid->setGeometry(at.grid.toAlignedRect());
    if (mLegend)
        mLegend->setGeometry(at.legend.toAlignedRect());
    if (mUnknown)
        static_cast<UnknownCardButton*>(mUnknown)->place(at.unknownCard, ws());
}

// A leave clears the pointed card only if it names that card. When the pointer enters a second
// card before the first reports its leave, the late report is ignored and the second stays
// pointed.
void CardPicker::point(Card card, bool inside)
{
    if (inside)
        setPointed(card);
    else if (mPointed == card)
        setPointed(std::nullopt);
}

void CardPicker::setPointed(std::optional<Card> card)
{
    if (card == mPointed)
        return;
    mPointed = card;
    // Only the line's own strip is repainted, and only while the legend gives it room. The signal
    // goes out either way, so listeners hear of the pointed card with the colours off too.
    if (mLegend)
        update(rows().pointedLine.toAlignedRect());
    emit pointedChanged();
}

void CardPicker::paintEvent(QPaintEvent*)
{
    const Rows at = rows();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintHeader(painter, at.header);
    if (mLegend)
        paintPointedLine(painter, at.pointedLine);
    if (mUnknown) {
        painter.fillRect(at.hairline, Palette::divider.resolve(mEnv.appearance()));
        paintUnknownText(painter, at.unknownText);
    }
}

void CardPicker::paintHeader(QPainter& painter, const QRectF& header) const
{
    const double ws = this->ws();
    const double gap = headerSpacing * ws;
    const Appearance appearance = mEnv.appearance();
    const CardPickerUse::Title shown = title();
    const QFont titleFont = TypeStyle::bodyStrong.font(ws);
    const QFontMetricsF titleMetrics(titleFont);
    // A long owner's name is cut before it reaches "Done"; the detail sits on the title's baseline.
    const double room = header.width() - (mDone ? mDone->width() + gap : 0);
    const QString titleText = titleMetrics.elidedText(shown.title, Qt::ElideRight, room);
    const double baseline = baselineIn(titleMetrics, header.top(), header.height());
    painter.setFont(titleFont);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(QPointF(header.left(), baseline), titleText);
    if (shown.detail) {
        const QFont detailFont = TypeStyle::row.font(ws);
        // The detail gets what the title leaves: with a room of 242, a title 180 wide and a gap of
        // 8, it starts at 188 and has 54. A title that fills the room would make that negative,
        // hence the maximum with 0.
        const double left = titleMetrics.horizontalAdvance(titleText) + gap;
        painter.setFont(detailFont);
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(
            QPointF(header.left() + left, baseline),
            QFontMetricsF(detailFont).elidedText(*shown.detail, Qt::ElideRight, std::max(0.0, room - left)));
    }
}

void CardPicker::paintPointedLine(QPainter& painter, const QRectF& line) const
{
    // The switch is not tested here, unlike in pointedLine(): paintEvent() calls this only while
    // the legend exists, and apply() discards the legend when the colours go off.
    const std::optional<BoardPickerColors::Help> help = mPointed ? mInputs.colors.help(*mPointed) : std::nullopt;
    if (!help)
        return;
    const double ws = this->ws();
    const double gap = lineSpacing * ws;
    const Appearance appearance = mEnv.appearance();
    const QFont plain = TypeStyle::row.font(ws, std::nullopt, true);
    const QFont strong = TypeStyle::row.font(ws, QFont::DemiBold, true);
    const double baseline = baselineIn(QFontMetricsF(plain), line.top(), line.height());
    double x = line.left();
    // Each call moves x past its text and one gap, so the order of the calls is the order on the
    // line. All pieces share the baseline taken from the plain font, which keeps the bold card
    // level with the rest.
    auto write = [&](const QString& text, const QFont& font, const NamedColor& color) {
        painter.setFont(font);
        painter.setPen(color.resolve(appearance));
        painter.drawText(QPointF(x, baseline), text);
        x += QFontMetricsF(font).horizontalAdvance(text) + gap;
    };
    write(QString::fromStdString(help->card.symbolDescription()), strong,
          PlayingCard::suitInk(help->card.suit(), mSettings.cardColorMode()));
    write(help->title, plain, Palette::textPrimary);
    write(help->line, plain, Palette::textSecondary);
    // After a gap of at least 8, the matchup at the line's end, cut when there is no room.
    const QFontMetricsF metrics(plain);
    // Title and line are drawn whole and the matchup takes what is left. Its width is measured
    // again after the cut, so the shortened text still ends at the right edge.
    const QString matchup = metrics.elidedText(help->matchup, Qt::ElideRight, std::max(0.0, line.right() - x));
    painter.setFont(plain);
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(QPointF(line.right() - metrics.horizontalAdvance(matchup), baseline), matchup);
}

// The steps repeat the sum rows() uses for the text's height: a control line, unknownTextSpacing,
// then a caption line. A change to one needs the same change in the other, or the text is no
// longer centred beside the card.
void CardPicker::paintUnknownText(QPainter& painter, const QRectF& text) const
{
    const double ws = this->ws();
    const Appearance appearance = mEnv.appearance();
    const double titleHeight = lineBox(TypeStyle::control, ws);
    const QFont titleFont = TypeStyle::control.font(ws);
    painter.setFont(titleFont);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(QPointF(text.left(), baselineIn(QFontMetricsF(titleFont), text.top(), titleHeight)), unknownTitle);
    const QFont lineFont = TypeStyle::caption.font(ws);
    const double lineTop = text.top() + titleHeight + unknownTextSpacing * ws;
    painter.setFont(lineFont);
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(
        QPointF(text.left(), baselineIn(QFontMetricsF(lineFont), lineTop, lineBox(TypeStyle::caption, ws))),
        unknownLine);
}

} // namespace corvane
