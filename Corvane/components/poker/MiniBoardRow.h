#pragma once

#include "Corvane/components/poker/PlayingCard.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A spot's board at a glance: five small cards from the stored slot texts, with a rule before
// the turn and before the river. Home draws it into its list rows and cards, so it paints
// rather than being a widget.
struct MiniBoardRow {
    static constexpr int slotCount = 5;
    static const PlayingCard::Size cardSize;
    static constexpr double spacing = 3;
    static constexpr double ruleWidth = 1;
    static constexpr double ruleHeight = 18;

    // A card for a text that names one, the Unknown card for "?", a blank card otherwise.
    static std::array<PlayingCard::Face, slotCount> faces(const std::vector<std::string>& boardSlots);
    // The face of one card text: the Unknown card for "?", the card a code names, else blank.
    static PlayingCard::Face face(std::string_view text);
    static QSizeF size(double ws);
    static void paint(QPainter& painter, const QPointF& topLeft, const std::vector<std::string>& boardSlots, double ws,
                      Appearance appearance, CardColorMode deck);
    // "A♠, 7♥, Unknown card, Empty slot, Empty slot".
    static QString accessibleName(const std::vector<std::string>& boardSlots);
};

} // namespace corvane
