/*
 * Paints the setup sheet's oval felt and the seat chips that stand on it. place() takes the seat
 * count and Hero's index, shows that many chips and lays them out; a resize or a move of the felt
 * repeats the layout, since the chips normally belong to the felt's parent and don't follow it by
 * themselves. setSeat() fills one chip, whose size hint, field box and painting all work from the
 * same measures and so must change together. The scale is taken once, in the constructors.
 */
#include "Corvane/views/hands/HandSetupFelt.h"

#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/hands/KeyboardFocusRing.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The felt keeps its colours in either appearance.
const QColor feltCentre(0x52, 0x7D, 0x67);
const QColor feltEdge(0x43, 0x67, 0x55);
const QColor feltRim(0x35, 0x50, 0x3F);
const QColor feltCaption(0xDF, 0xE9, 0xE3);

// Lengths before scaling: layout and painting multiply them by mWs, except heroLineWidth, which is
// used as it stands.
constexpr double rimWidth = 7;
constexpr double chipRadius = 8;
constexpr double heroLineWidth = 1.5;
constexpr double fieldRadius = 5;

// The chip's margins and the field's insets within its box.
constexpr double chipTop = 4;
constexpr double chipBottom = 5;
// Used twice on Hero's chip, between the name and "You" and again above the field's box, and once
// on the others.
constexpr double lineGap = 1;
constexpr double fieldPadX = 3;
constexpr double fieldPadY = 2;

} // namespace

HandSetupSeatChip::HandSetupSeatChip(const Theme& theme, double ws, QWidget* parent)
    : QAbstractButton(parent), mTheme(theme), mWs(ws), mEnv(this, theme)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(&mEnv, &ControlEnvironment::stateChanged, this,
            [this] { showKeyboardFocusRing(mEnv, *this, chipRadius * mWs, false); });
    // As a child widget the field takes the mouse events inside it, so a click there edits the
    // stack and doesn't click the chip.
    mField = new QLineEdit(this);
    mField->setFrame(false);
    mField->setAlignment(Qt::AlignCenter);
    mField->setFont(TypeStyle::caption.font(ws));
    // The platform's own focus ring is off because mFieldRing draws one.
    mField->setAttribute(Qt::WA_MacShowFocusRect, false);
    // placeField() already leaves the padding out of the field's geometry; margins here would add
    // to it.
    mField->setTextMargins(0, 0, 0, 0);
    mField->setContentsMargins(0, 0, 0, 0);
    mFieldRing = new FocusRingOverlay(mField, theme, FocusRing{Palette::accent, 2, fieldRadius * ws});
    mField->installEventFilter(this);
    // The transparent base lets the chip's fill show behind the text. The palette holds resolved
    // colours, so it has to be written again at each change of appearance.
    const auto tint = [this] {
        QPalette palette = mField->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Palette::textPrimary.resolve(mTheme.appearance()));
        mField->setPalette(palette);
        update();
    };
    tint();
    connect(&theme, &Theme::appearanceChanged, this, tint);
}

// Only watches the field: the event still goes on to the base class, and the field handles its
// focus as usual.
bool HandSetupSeatChip::eventFilter(QObject* watched, QEvent* event)
{
    // The field's ring follows its focus, whatever gave it.
    if (watched == mField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        mFieldRing->setOn(event->type() == QEvent::FocusIn);
    return QAbstractButton::eventFilter(watched, event);
}

// Height of the text above the field. With a 14-point line at scale 1 it is 14, and for Hero, who
// has "You" below the name, 2 × 14 + 1 = 29.
double HandSetupSeatChip::nameHeight() const
{
    const double line = TypeStyle::caption.lineHeightAt(mWs);
    return mHero ? 2 * line + lineGap * mWs : line;
}

QRectF HandSetupSeatChip::fieldBox() const
{
    // One text line, the padding above and below, and 2 for the box's two 1-pixel lines, which
    // don't scale: 14 + 4 + 2 = 20 at scale 1.
    const double boxHeight = TypeStyle::caption.lineHeightAt(mWs) + 2 * fieldPadY * mWs + 2;
    const double top = chipTop * mWs + nameHeight() + lineGap * mWs;
    return QRectF((width() - fieldWidth * mWs) / 2, top, fieldWidth * mWs, boxHeight);
}

void HandSetupSeatChip::setSeat(const std::string& position, bool hero, bool exception, const QString& text)
{
    // Compared before mHero is overwritten. Hero's chip is one line taller, so a change of Hero
    // changes the size hint. The felt reads that hint in layChips(), so place() has to follow.
    const bool reshaped = hero != mHero;
    mPosition = position;
    mHero = hero;
    mException = exception;
    const QString name = QString::fromStdString(position);
    setText(name);
    setAccessibleName(hero ? name + u", you"_s : name);
    mField->setAccessibleName(name + u" stack, in big blinds"_s);
    // Setting the same text again would move the cursor to the end and drop the selection and undo
    // history while the user types.
    if (mField->text() != text)
        mField->setText(text);
    if (reshaped)
        updateGeometry();
    // The name's height decides where the field starts, so the field moves even when the chip
    // keeps its size.
    placeField();
    update();
}

QSize HandSetupSeatChip::sizeHint() const
{
    const double boxHeight = TypeStyle::caption.lineHeightAt(mWs) + 2 * fieldPadY * mWs + 2;
    // Top to bottom as fieldBox() stacks them: 4 + 14 + 1 + 20 + 5 = 44 at scale 1, or 59 for
    // Hero. The height is rounded up so the bottom margin isn't cut.
    const double height = chipTop * mWs + nameHeight() + lineGap * mWs + boxHeight + chipBottom * mWs;
    return QSize(int(std::round(chipWidth * mWs)), int(std::ceil(height)));
}

void HandSetupSeatChip::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeField();
}

// Fits the line edit into its box: at scale 1 a box of 46 × 20 leaves 38 × 14, just one text line.
// toAlignedRect() rounds outwards, so a fractional scale doesn't make the field smaller than that.
void HandSetupSeatChip::placeField()
{
    // Inside the 1-pixel box, less the padding.
    const QRectF inner =
        fieldBox().adjusted(1 + fieldPadX * mWs, 1 + fieldPadY * mWs, -1 - fieldPadX * mWs, -1 - fieldPadY * mWs);
    mField->setGeometry(inner.toAlignedRect());
}

void HandSetupSeatChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    const QRectF chip = QRectF(rect());
    const double radius = chipRadius * mWs;
    if (mHero) {
        QPainterPath shape;
        shape.addRoundedRect(chip, radius, radius);
        painter.fillPath(shape, Palette::accentSoft.resolve(appearance));
        // The line lies inside the outline.
        const double in = heroLineWidth / 2;
        painter.setPen(QPen(Palette::accent.resolve(appearance), heroLineWidth));
        // The radius shrinks by the same 0.75 as the rectangle, which keeps the line's outer edge
        // on the curve of the fill.
        painter.drawRoundedRect(chip.adjusted(in, in, -in, -in), radius - in, radius - in);
    } else {
        QColor fill = Palette::surface.resolve(appearance);
        // Multiplies the colour's own alpha instead of replacing it, so a surface that is already
        // translucent stays so.
        fill.setAlphaF(0.94f * fill.alphaF());
        QPainterPath shape;
        shape.addRoundedRect(chip, radius, radius);
        painter.fillPath(shape, fill);
    }
    const double line = TypeStyle::caption.lineHeightAt(mWs);
    const NamedColor& nameColor = mHero ? Palette::accent : Palette::textSecondary;
    painter.setPen(nameColor.resolve(appearance));
    painter.setFont(TypeStyle::caption.font(mWs, QFont::Bold));
    QRectF name(0, chipTop * mWs, width(), line);
    painter.drawText(name, Qt::AlignCenter, text());
    if (mHero) {
        painter.setPen(Palette::accent.resolve(appearance));
        painter.setFont(TypeStyle::caption.font(mWs, QFont::DemiBold));
        painter.drawText(name.translated(0, line + lineGap * mWs), Qt::AlignCenter, u"You"_s);
    }
    // Half a pixel in, the line stays within the outer pixel of fieldBox(), which placeField()
    // keeps free of the field.
    const QRectF box = fieldBox().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen((mException ? Palette::accent : Palette::border).resolve(appearance), 1));
    painter.drawRoundedRect(box, fieldRadius * mWs, fieldRadius * mWs);
}

HandSetupFelt::HandSetupFelt(const Theme& theme, double ws, QWidget* parent) : QWidget(parent), mTheme(theme), mWs(ws)
{
    setFixedHeight(int(std::round(feltHeight * ws)));
    // All nine chips are made once and place() only shows or hides them, so pointers taken from
    // chips() stay good when the seat count changes.
    for (int i = 0; i < mostSeats; ++i) {
        // Beside the felt rather than in it, so a chip at the rim may stand over its edge.
        auto* chip = new HandSetupSeatChip(theme, ws, parent ? parent : this);
        // Hidden explicitly, so showing the parent doesn't bring up chips that place() hasn't
        // asked for.
        chip->hide();
        mChips.push_back(chip);
    }
    for (const QString& line : {u"click a seat to sit there"_s, u"\u2014 that's you \u2014"_s}) {
        auto* caption = new QLabel(line, this);
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(TypeStyle::caption.font(ws));
        caption->setFixedHeight(int(std::round(TypeStyle::caption.lineHeightAt(ws))));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, feltCaption);
        caption->setPalette(palette);
        // The captions lie over the felt, and clicks on them go through to it.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps the captions beneath the chips when the felt has no parent and the chips are its
        // own children.
        caption->lower();
        mCaption.push_back(caption);
    }
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

QPointF HandSetupFelt::slotCentre(int slot, int count)
{
    // Slot 0 starts at a quarter turn, the bottom, because y grows downwards; for the same reason
    // growing angles run clockwise. With four seats, slot 0 is at (0.5, 0.9), slot 1 at (0.08,
    // 0.5) on the left and slot 2 at (0.5, 0.1). count must not be 0.
    const double angle = 2 * std::numbers::pi * slot / count + std::numbers::pi / 2;
    return {(42 * std::cos(angle) + 50) / 100, (40 * std::sin(angle) + 50) / 100};
}

// count may be at most mostSeats, as layChips() indexes mChips up to it, and hero must lie in 0 to
// count - 1. Both are stored before the layout, which reads them.
void HandSetupFelt::place(int count, int hero)
{
    mCount = count;
    mHero = hero;
    for (int i = 0; i < mostSeats; ++i)
        mChips[std::size_t(i)]->setVisible(i < count);
    layChips();
}

QSize HandSetupFelt::sizeHint() const
{
    return QSize(int(std::round(528 * mWs)), int(std::round(feltHeight * mWs)));
}

void HandSetupFelt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layChips();
}

// A move leaves the felt's size alone, but chips placed in the parent's coordinates would stay
// behind.
void HandSetupFelt::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    layChips();
}

void HandSetupFelt::layChips()
{
    // The two caption lines, 1 apart, centred at half the width and 0.47 of the height.
    const double line = TypeStyle::caption.lineHeightAt(mWs);
    // The block is two lines and one gap high, and half of it goes above the centre: at scale 1
    // and height 232, 109.04 - 14.5 = 94.54.
    double top = 0.47 * this->height() - (2 * line + mWs) / 2;
    for (QLabel* caption : mCaption) {
        caption->setGeometry(0, int(std::round(top)), width(), int(std::round(line)));
        top += line + mWs;
    }
    for (int i = 0; i < mCount; ++i) {
        HandSetupSeatChip* chip = mChips[std::size_t(i)];
        // Adding mCount keeps the remainder from going negative: with six seats and Hero at index
        // 2, seat 0 goes to slot 4.
        const QPointF centre = slotCentre((i - mHero + mCount) % mCount, mCount);
        const QSize size = chip->sizeHint();
        const QPointF at(centre.x() * width() - size.width() / 2.0, centre.y() * this->height() - size.height() / 2.0);
        const QPoint topLeft(int(std::round(at.x())), int(std::round(at.y())));
        // Geometry is relative to the chip's parent, so the point is mapped out of the felt unless
        // the felt is that parent. mapTo() needs the parent to be an ancestor of the felt.
        chip->setGeometry(QRect(chip->parentWidget() == this ? topLeft : mapTo(chip->parentWidget(), topLeft), size));
        // As siblings, the chips could otherwise end up behind the felt.
        chip->raise();
    }
}

void HandSetupFelt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF felt = QRectF(rect());
    // Half the height as radius makes the two ends semicircles.
    const double radius = felt.height() / 2;
    QPainterPath outline;
    outline.addRoundedRect(felt, radius, radius);
    painter.fillPath(outline, feltRim);
    const double rim = rimWidth * mWs;
    // Centred a little above the middle. Beyond its radius the gradient goes on in the edge
    // colour.
    QRadialGradient gradient(QPointF(0.5 * felt.width(), 0.42 * felt.height()), 250 * mWs);
    gradient.setColorAt(0, feltCentre);
    gradient.setColorAt(1, feltEdge);
    QPainterPath inside;
    // Painted over the full rim shape, so what stays visible of that is an even band; the radius
    // shrinks with the inset to keep the two curves parallel.
    inside.addRoundedRect(felt.adjusted(rim, rim, -rim, -rim), radius - rim, radius - rim);
    painter.fillPath(inside, gradient);
}

} // namespace corvane
