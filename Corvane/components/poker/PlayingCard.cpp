/*
 * Draws one card from a Spec and wraps that drawing in a widget. The Spec's methods choose fill,
 * border, ink, dashes and opacity from the same few flags, and Metrics::of() turns a size and a
 * scale into measures. The static paint() combines the two, with paintFace() adding the text or
 * symbols, so a view can draw cards without creating widgets. The widget keeps only Options and a
 * scale; it reads the deck and the appearance anew for each drawing, and its size hint and card
 * rectangle reserve room for the shadow and the note.
 */
#include "Corvane/components/poker/PlayingCard.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The style sizes of the pieces of a card, before the factor that sizes them.
constexpr double suitShare = 14.0 / 17.0;
constexpr double crossShare = 5.0 / 6.0;
constexpr double heavyGrowth = 4.0 / 3.0;
// Below this width rank and suit stack without a gap.
constexpr double gaplessWidth = 30;

// The card's own type at a card size: the style's 17 points become the size's points.
double pieceFactor(double points, double scale)
{
    // A rank of 17 points at scale 2 gives a factor of 2, as does one of 34 points at scale 1.
    return points / TypeStyle::cardRank.size * scale;
}

bool isDashedInUse(const PlayingCard::Spec& spec)
{
    return spec.isInUse && spec.inUseLook == PlayingCard::InUseLook::dashed;
}

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

// Lines of text stacked and centred on a point, each centred in its own line box.
void paintCentredLines(QPainter& painter, const QPointF& centre, const std::vector<std::pair<QString, QFont>>& lines,
                       double spacing, double width)
{
    double total = spacing * double(lines.size() - 1);
    for (const auto& [text, font] : lines)
        total += lineHeight(font);
    double top = centre.y() - total / 2;
    for (const auto& [text, font] : lines) {
        const double height = lineHeight(font);
        // The elision uses the same font as the drawing below, so a text wider than the given
        // width ends in an ellipsis instead of running out of its box.
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
        painter.setFont(font);
        painter.drawText(QRectF(centre.x() - width / 2, top, width, height), Qt::AlignCenter, shown);
        top += height + spacing;
    }
}

// Draws only what lies inside the frame; paint() has already set the opacity and drawn fill and
// border. The ink becomes the painter's pen, which the text lines use, while the symbols get their
// colour as an argument.
void paintFace(QPainter& painter, const QRectF& card, const PlayingCard::Spec& spec,
               const PlayingCard::Metrics& metrics, double scale, Appearance appearance)
{
    const PlayingCard::Face& face = spec.face;
    const QColor ink = spec.ink().resolve(appearance);
    painter.setPen(ink);
    // Text may reach past a narrow card; only the card's width is cut.
    const double width = card.width();
    switch (face.kind()) {
    case PlayingCard::Face::Kind::card: {
        // The optional has a value here because the kind is card; the rank case below relies on
        // the same rule.
        const Card shown = *face.card();
        paintCentredLines(painter, card.center(),
                          {{PlayingCard::rankText(shown.rank()), PlayingCard::rankFont(spec.size, scale)},
                           {PlayingCard::suitText(shown.suit()), PlayingCard::suitFont(spec.size, scale)}},
                          metrics.rankSuitGap, width);
        // The cross comes after the rank and suit so that it lies on top of them.
        if (spec.showsCross()) {
            const double side = metrics.crossSide;
            paintSymbol(painter, Symbol::xmark, QRectF(card.center() - QPointF(side, side) / 2, QSizeF(side, side)),
                        PlayingCard::muted().resolve(appearance));
        }
        break;
    }
    case PlayingCard::Face::Kind::rank:
        paintCentredLines(painter, card.center(),
                          {{PlayingCard::rankText(*face.rank()), PlayingCard::rankFont(spec.size, scale)}}, 0, width);
        break;
    case PlayingCard::Face::Kind::slot: {
        const double side = metrics.plusSide;
        const QFont streetFont = PlayingCard::streetFont(scale);
        const double streetHeight = lineHeight(streetFont);
        // Plus and street label are centred as one group. With a side of 20, a spacing of 2 and a
        // label 12 high, the group is 34 high and the plus starts 17 above the centre; without a
        // street the plus is centred alone.
        const double top = card.center().y() - (side + (face.street() ? metrics.slotSpacing + streetHeight : 0)) / 2;
        paintSymbol(painter, Symbol::plus, QRectF(card.center().x() - side / 2, top, side, side), ink);
        if (face.street())
            paintCentredLines(painter, QPointF(card.center().x(), top + side + metrics.slotSpacing + streetHeight / 2),
                              {{*face.street(), streetFont}}, 0, width);
        break;
    }
    case PlayingCard::Face::Kind::unknown:
    case PlayingCard::Face::Kind::unknownSlot:
        paintCentredLines(painter, card.center(), {{u"?"_s, PlayingCard::unknownFont(spec.size, scale)}}, 0, width);
        break;
    case PlayingCard::Face::Kind::blank: break;
    }
}

// Gives screen readers the face as the name and the conflict note as the description.
class PlayingCardAccessible : public QAccessibleWidget {
public:
    explicit PlayingCardAccessible(PlayingCard* card) : QAccessibleWidget(card, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        // The spec is built for each query, so the answer follows the widget's current options and
        // needs no copy here.
        const PlayingCard::Spec spec = static_cast<const PlayingCard*>(widget())->spec();
        switch (t) {
        case QAccessible::Name: return spec.face.accessibleName();
        case QAccessible::Description: return spec.note().value_or(QString());
        default: return QAccessibleWidget::text(t);
        }
    }
};

// Qt asks installed factories about objects of other classes too. Null for anything but a
// PlayingCard leaves those objects to the other factories.
QAccessibleInterface* playingCardAccessible(const QString&, QObject* object)
{
    auto* card = qobject_cast<PlayingCard*>(object);
    return card ? new PlayingCardAccessible(card) : nullptr;
}

} // namespace

// A slot without a street and a blank face both read "Empty slot": the first through value_or, the
// second by leaving the switch.
QString PlayingCard::Face::accessibleName() const
{
    switch (mKind) {
    case Kind::card: return QString::fromStdString(mCard.symbolDescription());
    case Kind::rank: return rankText(mRank);
    case Kind::slot: return mStreet.value_or(u"Empty slot"_s);
    case Kind::unknown:
    case Kind::unknownSlot: return u"Unknown card"_s;
    case Kind::blank: break;
    }
    return u"Empty slot"_s;
}

// The order of the tests matters: a slot-like face stays see-through even when marked, and a
// marked card keeps its marked fill even when in use. An in-use card is see-through in the dashed
// look and sunken otherwise.
std::optional<NamedColor> PlayingCard::Spec::fill() const
{
    if (face.isSlotLike())
        return std::nullopt;
    if (isMarked)
        return markedFill();
    if (isInUse)
        return inUseLook == InUseLook::dashed ? std::nullopt : std::optional(sunkFill());
    return Palette::cardFace;
}

// A target or marked card shows the accent even when it is also in conflict; the conflict in turn
// beats the caller's outline, and the outline beats the slot and in-use colours.
NamedColor PlayingCard::Spec::border() const
{
    if (isTarget || isMarked)
        return Palette::accent;
    // Only presence counts here, so an empty text still marks a conflict although note() then
    // returns nothing.
    if (usedTwice)
        return Palette::danger;
    if (outline)
        return *outline;
    if (face.isSlotLike() || isDashedInUse(*this))
        return muted();
    if (!isInUse)
        return Palette::border;
    return sunkBorder();
}

// A conflict colours the content even when border() shows the accent. The last return serves
// slots, unknown faces and cards in the dashed in-use look; the sunk look mutes whichever face it
// is set on.
NamedColor PlayingCard::Spec::ink() const
{
    if (usedTwice)
        return Palette::danger;
    if (!isInUse && face.kind() == Face::Kind::rank)
        return primaryInk();
    if (!isInUse && face.kind() == Face::Kind::card)
        return suitInk(face.card()->suit(), deck);
    if (isInUse && inUseLook == InUseLook::sunk)
        return muted();
    return secondaryInk();
}

// Being a target or in conflict makes the border solid, but being marked does not: a marked slot
// keeps its dashes in the accent colour.
bool PlayingCard::Spec::hasDashedBorder() const
{
    return (face.isSlotLike() || isDashedInUse(*this)) && !isTarget && !usedTwice;
}

double PlayingCard::Spec::borderWidth() const
{
    // This is the width before any emphasis: 1.5 with a caller's outline, 1 for a slot-like or
    // dashed in-use card, 0.5 for a plain one.
    const double base = outline ? 1.5 : face.isSlotLike() || isDashedInUse(*this) ? 1 : 0.5;
    if (hasDashedBorder())
        return isMarked ? 2 : base;
    if (isTarget || isMarked)
        return 2;
    // Reached only by solid borders without target or mark. A slot in conflict thus gets 1.5
    // instead of its base of 1.
    return usedTwice ? 1.5 : base;
}

QList<qreal> PlayingCard::Spec::dashPattern() const
{
    if (!hasDashedBorder())
        return {};
    const double width = borderWidth();
    // QPen counts dashes in multiples of the pen width, so dividing keeps them the same length on
    // the card. At width 2 the pattern is 1.5 and 1, which draws 3 on and 2 off. borderWidth() is
    // at least 0.5, so the divisor is not zero.
    return {3 / width, 2 / width};
}

// Slot-like and in-use cards cast no shadow even when lifted, yet margins() still keeps its room.
bool PlayingCard::Spec::showsShadow() const
{
    return lifted && !face.isSlotLike() && !isInUse;
}

bool PlayingCard::Spec::showsCross() const
{
    return face.kind() == Face::Kind::card && isInUse && inUseLook == InUseLook::sunk;
}

double PlayingCard::Spec::opacity() const
{
    return isDashedInUse(*this) ? opacityInUse : 1;
}

std::optional<QString> PlayingCard::Spec::note() const
{
    if (!usedTwice || usedTwice->isEmpty())
        return std::nullopt;
    return usedTwice;
}

// The only place where a size and a scale become measures, so drawing and layout agree as long as
// both come here with the same pair.
PlayingCard::Metrics PlayingCard::Metrics::of(const Size& size, double scale)
{
    const TypeStyle& piece = TypeStyle::cardRank;
    Metrics metrics;
    metrics.card = QSizeF(size.width * scale, size.height * scale);
    // The radius follows the card's width: 6 at a width of 42, 3 at a width of 21, each times the
    // scale.
    metrics.cornerRadius = 6 * (size.width / 42) * scale;
    metrics.rankSize = piece.pixelSize(pieceFactor(size.rank, scale));
    metrics.suitSize = piece.pixelSize(pieceFactor(size.rank, scale) * suitShare);
    // The width is compared before the scale, so a card does not gain or lose its gap when zoomed.
    metrics.rankSuitGap = size.width >= gaplessWidth ? 1 * scale : 0;
    metrics.unknownSize = piece.pixelSize(pieceFactor(size.unknown, scale));
    // Our cross is drawn in one weight; a larger square gives it the heavy weight's width and stroke.
    metrics.crossSide = heavyGrowth * SymbolButton::side(piece, pieceFactor(size.rank * crossShare, scale));
    metrics.plusSide = SymbolButton::side(TypeStyle::control, scale);
    metrics.streetSize = TypeStyle::caption.pixelSize(scale);
    metrics.slotSpacing = 2 * scale;
    metrics.noteSize = TypeStyle::caption.pixelSize(scale);
    metrics.noteSpacing = 2 * scale;
    return metrics;
}

const NamedColor& PlayingCard::suitInk(Suit suit, CardColorMode deck)
{
    // The switch returns for each of the four suits, so the last line decides for the two-colour
    // deck.
    if (deck == CardColorMode::fourColor) {
        switch (suit) {
        case Suit::spades: return primaryInk();
        case Suit::hearts: return Palette::suitRed;
        case Suit::diamonds: return Palette::suitBlue;
        case Suit::clubs: return Palette::suitGreen;
        }
    }
    return isRed(suit) ? Palette::suitRed : primaryInk();
}

const Shadow& PlayingCard::liftShadow()
{
    static const Shadow token{{{0, 1, 3, 0, false, 16, 24, 40, 0.12}}, {{0, 2, 6, 0, false, 0, 0, 0, 0.45}}};
    return token;
}

// Works on a copy, as the shared token must keep its unscaled values. A layer's remaining fields,
// its colour among them, stay as they are.
Shadow PlayingCard::liftShadow(double scale)
{
    Shadow scaled = liftShadow();
    for (std::vector<ShadowLayer>* layers : {&scaled.light, &scaled.dark}) {
        for (ShadowLayer& layer : *layers) {
            layer.x *= scale;
            layer.y *= scale;
            layer.blur *= scale;
        }
    }
    return scaled;
}

QMarginsF PlayingCard::shadowMargins(double scale)
{
    return LiftedSurface::margins(liftShadow(scale));
}

QString PlayingCard::rankText(Rank rank)
{
    return QString(QChar::fromLatin1(letter(rank)));
}

QString PlayingCard::suitText(Suit suit)
{
    const std::string_view glyph = symbol(suit);
    // The length is passed because a string_view need not end in a null. The selector asks for the
    // text form of the suit; without it a platform may draw a colour emoji that ignores the ink.
    return QString::fromUtf8(glyph.data(), qsizetype(glyph.size())) + QChar(0xFE0E);
}

QFont PlayingCard::rankFont(const Size& size, double scale)
{
    return TypeStyle::cardRank.font(pieceFactor(size.rank, scale));
}

QFont PlayingCard::suitFont(const Size& size, double scale)
{
    // The suit is set smaller than the rank and in normal weight: a 17-point rank gets a 14-point
    // suit at scale 1.
    return TypeStyle::cardRank.font(pieceFactor(size.rank, scale) * suitShare, QFont::Normal);
}

QFont PlayingCard::unknownFont(const Size& size, double scale)
{
    return TypeStyle::cardRank.font(pieceFactor(size.unknown, scale), QFont::Medium);
}

QFont PlayingCard::streetFont(double scale)
{
    return TypeStyle::caption.font(scale);
}

QFont PlayingCard::noteFont(double scale)
{
    return TypeStyle::caption.font(scale);
}

QPainterPath PlayingCard::shape(const QRectF& card, double cornerRadius)
{
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    return path;
}

// Measures the full text without eliding it, so the result may be wider than the card; sizeHint()
// and paint() both rely on it. Without a note the result is a default QSizeF, whose sides are -1
// and not 0.
QSizeF PlayingCard::noteSize(const Spec& spec, double scale)
{
    const std::optional<QString> note = spec.note();
    if (!note)
        return {};
    const QFontMetricsF metrics(noteFont(scale));
    return {metrics.horizontalAdvance(*note), metrics.height()};
}

// The layers go down in order: shadow, fill, border, face, note. The painter's state is saved and
// restored around them, so a caller can draw many cards with one painter. The note lies below the
// given rectangle, where the caller has to leave room for it.
void PlayingCard::paint(QPainter& painter, const QRectF& card, const Spec& spec, double scale, Appearance appearance)
{
    const Metrics metrics = Metrics::of(spec.size, scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Multiplying keeps a fade the caller has set: 0.5 outside and 0.45 for a dashed in-use card
    // give 0.225.
    painter.setOpacity(painter.opacity() * spec.opacity());
    const QPainterPath outline = shape(card, metrics.cornerRadius);
    if (spec.showsShadow())
        LiftedSurface::paint(painter, outline, Palette::cardFace.resolve(appearance), liftShadow(scale), appearance);
    if (const std::optional<NamedColor> fill = spec.fill())
        painter.fillPath(outline, fill->resolve(appearance));

    // An inner border: the stroke runs half its width inside the edge.
    const double width = spec.borderWidth();
    QPen pen(spec.border().resolve(appearance), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (spec.hasDashedBorder())
        pen.setDashPattern(spec.dashPattern());
    const QRectF inner = card.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    // The radius shrinks with the inset so that the stroke's outer edge follows the card's
    // outline: radius 6 and width 2 give an inner radius of 5. The lower bound of 0 covers strokes
    // wider than twice the corner radius.
    painter.strokePath(shape(inner, std::max(0.0, metrics.cornerRadius - width / 2)), pen);

    paintFace(painter, card, spec, metrics, scale, appearance);
    painter.restore();

    // Drawn after the restore, so the note keeps its full strength under a faded card.
    if (const std::optional<QString> note = spec.note()) {
        const QSizeF size = noteSize(spec, scale);
        painter.save();
        painter.setFont(noteFont(scale));
        painter.setPen(Palette::danger.resolve(appearance));
        painter.drawText(QRectF(card.center().x() - size.width() / 2, card.bottom() + metrics.noteSpacing, size.width(),
                                size.height()),
                         Qt::AlignCenter, *note);
        painter.restore();
    }
}

// The theme and the settings are kept as references and have to outlive the widget.
PlayingCard::PlayingCard(Options options, double scale, const Theme& theme, const AppSettings& settings,
                         QWidget* parent)
    : QWidget(parent), mOptions(std::move(options)), mScale(scale), mTheme(theme), mSettings(settings)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(playingCardAccessible);
    // Mouse events go to whatever lies beneath the card, so a parent can handle clicks on it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Colours are resolved while painting, so a change of appearance or deck needs a repaint but
    // no new layout.
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    connect(&settings, &AppSettings::cardColorModeChanged, this, qOverload<>(&QWidget::update));
}

void PlayingCard::setOptions(Options options)
{
    if (options == mOptions)
        return;
    mOptions = std::move(options);
    // The size, the lift and the note all enter sizeHint(), so the layout has to ask again. The
    // early return above spares it that work when nothing changed.
    updateGeometry();
    update();
}

void PlayingCard::setScale(double scale)
{
    if (scale == mScale)
        return;
    mScale = scale;
    updateGeometry();
    update();
}

PlayingCard::Spec PlayingCard::spec() const
{
    // The deck is read from the settings on each call and not stored, so it cannot go stale.
    return {mOptions, mSettings.cardColorMode()};
}

QMarginsF PlayingCard::margins() const
{
    // Depends on the lifted option alone and not on showsShadow(), so a lifted card keeps its
    // place when it becomes used and loses its shadow.
    return mOptions.lifted ? shadowMargins(mScale) : QMarginsF();
}

QRectF PlayingCard::cardRect() const
{
    const QMarginsF room = margins();
    const QSizeF card = Metrics::of(mOptions.size, mScale).card;
    // The card is centred in what the margins leave: a widget 80 wide with 10 on each side has 60
    // inside, so a card 42 wide starts at 19. Vertically it stays at the top, as the note goes
    // below it.
    const double inside = width() - room.left() - room.right();
    return {room.left() + (inside - card.width()) / 2, room.top(), card.width(), card.height()};
}

QSize PlayingCard::sizeHint() const
{
    const Spec shown = spec();
    const QSizeF card = Metrics::of(shown.size, mScale).card;
    const QSizeF note = noteSize(shown, mScale);
    const QMarginsF room = margins();
    const double width = std::max(card.width(), note.width()) + room.left() + room.right();
    double height = card.height() + room.top() + room.bottom();
    // Without a note its height is -1, so the test keeps that value out of the sum. The width
    // above needs no test because the card's width wins the maximum.
    if (!note.isEmpty())
        height += Metrics::of(shown.size, mScale).noteSpacing + note.height();
    // Rounded up, so a fractional size such as 42.5 gets 43 whole pixels and nothing is cut off.
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void PlayingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, cardRect(), spec(), mScale, mTheme.appearance());
}

} // namespace corvane
