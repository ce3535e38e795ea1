#pragma once

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "CorvaneCore/cards/Card.h"

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QPainter;
class QPainterPath;

namespace corvane {

// The one card face of the interface: board slots, pickers, the Equity block's slots, played
// hands and the gallery all draw cards through it. What it shows is a look (`Spec`); its colours
// and measures are pure functions of that look and the scale, and paint() draws a card from them
// wherever a view needs one (a picker paints its 52 cards in one widget). The widget is one
// card on its own; it takes no input. Border and dash widths are points and never scale.
class PlayingCard : public QWidget {
    Q_OBJECT

public:
    // What the card shows. Equal when the kind and its payload are equal.
    class Face {
    public:
        enum class Kind : std::uint8_t { card, rank, slot, unknown, unknownSlot, blank };

        // The rank letter above the suit symbol.
        static Face of(Card card) { return {Kind::card, card, card.rank(), std::nullopt}; }
        // The rank letter alone.
        static Face of(Rank rank) { return {Kind::rank, placeholder, rank, std::nullopt}; }
        // An empty board slot: a plus above the street label.
        static Face slot(std::optional<QString> street)
        {
            return {Kind::slot, placeholder, placeholder.rank(), street};
        }
        // The Unknown card as a real card face.
        static Face unknown() { return {Kind::unknown, placeholder, placeholder.rank(), std::nullopt}; }
        // "?" in an empty-slot frame.
        static Face unknownSlot() { return {Kind::unknownSlot, placeholder, placeholder.rank(), std::nullopt}; }
        // An empty-slot frame with nothing in it.
        static Face blank() { return {Kind::blank, placeholder, placeholder.rank(), std::nullopt}; }

        Kind kind() const { return mKind; }
        std::optional<Card> card() const { return mKind == Kind::card ? std::optional(mCard) : std::nullopt; }
        std::optional<Rank> rank() const
        {
            return mKind == Kind::card || mKind == Kind::rank ? std::optional(mRank) : std::nullopt;
        }
        const std::optional<QString>& street() const { return mStreet; }
        // Slot, Unknown slot and blank: no fill, no shadow, a slot border.
        bool isSlotLike() const { return mKind == Kind::slot || mKind == Kind::unknownSlot || mKind == Kind::blank; }

        // What a screen reader reads: "A♠", "A", the street label, "Unknown card", "Empty slot".
        QString accessibleName() const;

        bool operator==(const Face&) const = default;

    private:
        static constexpr Card placeholder{Rank::two, Suit::spades};

        Face(Kind kind, Card card, Rank rank, std::optional<QString> street)
            : mKind(kind), mCard(card), mRank(rank), mStreet(std::move(street))
        {
        }

        Kind mKind;
        Card mCard;
        Rank mRank;
        std::optional<QString> mStreet;
    };

    // The card's geometry in points before the scale: its frame and the font sizes of the rank
    // letter and of the "?".
    struct Size {
        double width = 42;
        double height = 56;
        double rank = 17;
        double unknown = 20;

        bool operator==(const Size&) const = default;

        static const Size standard;
    };

    // How a card that is used elsewhere is drawn: grey with a cross, or faded with a dashed border.
    enum class InUseLook : std::uint8_t { sunk, dashed };

    // The caller's inputs, the scale aside.
    struct Options {
        Face face = Face::blank();
        Size size;
        bool isTarget = false;
        bool isInUse = false;
        InUseLook inUseLook = InUseLook::sunk;
        bool isMarked = false;
        // Present: the card is drawn as a conflict, with this text under it when not empty.
        std::optional<QString> usedTwice;
        // A border colour of the caller's.
        std::optional<NamedColor> outline;
        bool lifted = false;

        bool operator==(const Options&) const = default;
    };

    // Everything one drawing shows: the inputs and the deck's colouring.
    struct Spec : Options {
        CardColorMode deck = CardColorMode::twoColor;

        bool operator==(const Spec&) const = default;

        // The colour rules, first match wins. No fill: the card is see-through.
        std::optional<NamedColor> fill() const;
        NamedColor border() const;
        NamedColor ink() const;

        bool hasDashedBorder() const;
        double borderWidth() const;
        // The pen's dash pattern, 3 points on and 2 off, in pen widths; empty when solid.
        QList<qreal> dashPattern() const;
        bool showsShadow() const;
        bool showsCross() const;
        double opacity() const;
        // The used-twice text when there is one to show.
        std::optional<QString> note() const;
    };

    // The measures of a card size at a scale, in pixels. The card's own type scales with it;
    // the plus, the street label and the note keep their style sizes below scale 1.
    struct Metrics {
        QSizeF card;
        double cornerRadius = 0;
        double rankSize = 0;
        double suitSize = 0;
        double rankSuitGap = 0;
        double unknownSize = 0;
        double crossSide = 0;
        double plusSide = 0;
        double streetSize = 0;
        double slotSpacing = 0;
        double noteSize = 0;
        double noteSpacing = 0;

        static Metrics of(const Size& size, double scale);
    };

    static constexpr double opacityInUse = 0.45;

    // The card's colours by role, light / dark.
    static const NamedColor& markedFill() { return Palette::accentSoft; }
    static const NamedColor& sunkFill() { return Palette::surfaceSunken; }
    static const NamedColor& sunkBorder() { return Palette::divider; }
    static const NamedColor& muted() { return Palette::textTertiary; }
    static const NamedColor& primaryInk() { return Palette::suitBlack; }
    static const NamedColor& secondaryInk() { return Palette::textSecondary; }
    // The colour of a suit in a deck: red hearts, and red diamonds with two colours, blue with four;
    // green clubs with four colours; spades, and clubs with two colours, in the primary ink.
    static const NamedColor& suitInk(Suit suit, CardColorMode deck);

    // One drop layer per appearance under the card's shape.
    static const Shadow& liftShadow();
    // The lift shadow with its offsets and blur at a scale.
    static Shadow liftShadow(double scale);
    // The room the lift shadow takes around a card at a scale.
    static QMarginsF shadowMargins(double scale);

    // "A" to "9", "T", "J", "Q", "K"; the suit symbol with the text-presentation selector.
    static QString rankText(Rank rank);
    static QString suitText(Suit suit);

    static QFont rankFont(const Size& size, double scale);
    static QFont suitFont(const Size& size, double scale);
    static QFont unknownFont(const Size& size, double scale);
    static QFont streetFont(double scale);
    static QFont noteFont(double scale);

    // The card's outline in a rectangle of the card's size.
    static QPainterPath shape(const QRectF& card, double cornerRadius);
    // The note's size under the card; empty without a note.
    static QSizeF noteSize(const Spec& spec, double scale);
    // Draws the card into its rectangle and the note centred under it.
    static void paint(QPainter& painter, const QRectF& card, const Spec& spec, double scale, Appearance appearance);

    PlayingCard(Options options, double scale, const Theme& theme, const AppSettings& settings,
                QWidget* parent = nullptr);

    const Options& options() const { return mOptions; }
    void setOptions(Options options);
    double scale() const { return mScale; }
    void setScale(double scale);
    // The inputs with the deck the settings choose now.
    Spec spec() const;
    // The card within the widget: after the shadow's room when lifted, centred over the note.
    QRectF cardRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF margins() const;

    Options mOptions;
    double mScale;
    const Theme& mTheme;
    const AppSettings& mSettings;
};

inline constexpr PlayingCard::Size PlayingCard::Size::standard{42, 56, 17, 20};

} // namespace corvane
