/*
 * Turns stored slot texts into five card faces and either draws them left to right or joins their
 * spoken names. Painting and naming both go through faces(), so they agree on what each slot
 * shows. size() and paint() add up the same widths separately, so a change of spacing has to be
 * made in both.
 */
#include "Corvane/components/poker/MiniBoardRow.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace corvane {

const PlayingCard::Size MiniBoardRow::cardSize{19, 26, 9, 11};

std::array<PlayingCard::Face, MiniBoardRow::slotCount> MiniBoardRow::faces(const std::vector<std::string>& boardSlots)
{
    std::array<PlayingCard::Face, slotCount> faces{PlayingCard::Face::blank(), PlayingCard::Face::blank(),
                                                   PlayingCard::Face::blank(), PlayingCard::Face::blank(),
                                                   PlayingCard::Face::blank()};
    // Texts past the fifth are ignored, and slots without a text keep the blank face set above.
    for (std::size_t index = 0; index < std::min<std::size_t>(boardSlots.size(), slotCount); ++index)
        faces[index] = face(boardSlots[index]);
    return faces;
}

PlayingCard::Face MiniBoardRow::face(std::string_view text)
{
    if (text == "?")
        return PlayingCard::Face::unknown();
    if (const std::optional<Card> card = Card::from(text))
        return PlayingCard::Face::of(*card);
    return PlayingCard::Face::blank();
}

// Cards and the two rules, each rule with ws of room on either side, all spaced by 3 × ws.
QSizeF MiniBoardRow::size(double ws)
{
    // At ws 1 the rules take 2 × (1 + 2) = 6, the cards 95 and the six gaps 18, so the row is 119
    // wide. The rule's own width isn't multiplied by ws.
    const double rules = 2 * (ruleWidth + 2 * ws);
    return {slotCount * cardSize.width * ws + (slotCount + 1) * spacing * ws + rules, cardSize.height * ws};
}

void MiniBoardRow::paint(QPainter& painter, const QPointF& topLeft, const std::vector<std::string>& boardSlots,
                         double ws, Appearance appearance, CardColorMode deck)
{
    const std::array<PlayingCard::Face, slotCount> shown = faces(boardSlots);
    const QSizeF card(cardSize.width * ws, cardSize.height * ws);
    double x = topLeft.x();
    for (int index = 0; index < slotCount; ++index) {
        // The gap after the rule comes from the common step below, so each rule adds one gap to
        // the four between cards: six in all, as size() counts.
        if (index == 3 || index == 4) {
            x += spacing * ws + ws;
            painter.fillRect(QRectF(x, topLeft.y() + (card.height() - ruleHeight * ws) / 2, ruleWidth, ruleHeight * ws),
                             Palette::divider.resolve(appearance));
            x += ruleWidth + ws;
        }
        if (index > 0)
            x += spacing * ws;
        PlayingCard::Spec spec;
        spec.face = shown[std::size_t(index)];
        spec.size = cardSize;
        spec.deck = deck;
        PlayingCard::paint(painter, QRectF(QPointF(x, topLeft.y()), card), spec, ws, appearance);
        x += card.width();
    }
}

QString MiniBoardRow::accessibleName(const std::vector<std::string>& boardSlots)
{
    QStringList names;
    for (const PlayingCard::Face& face : faces(boardSlots))
        names << face.accessibleName();
    return names.join(QStringLiteral(", "));
}

} // namespace corvane
