#pragma once

#include "CorvaneCore/board/DrawDetector.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace corvane::test {

// Cards from texts such as "Ks 7d 2c" or "Ks7d2c"; a bad text fails the test.
inline std::vector<Card> cards(std::string_view text)
{
    std::vector<Card> result;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const auto card = Card::from(text.substr(i, 2));
        EXPECT_TRUE(card) << "bad card text in " << text;
        if (card)
            result.push_back(*card);
        i += 2;
    }
    return result;
}

inline HandCombo combo(std::string_view text)
{
    const auto c = cards(text);
    return HandCombo(c.at(0), c.at(1));
}

// A rank mask from rank letters such as "A23KQ".
inline RankMask ranks(std::string_view letters)
{
    RankMask m = 0;
    for (char c : letters) {
        const auto rank = rankFromLetter(std::string_view(&c, 1));
        EXPECT_TRUE(rank) << "bad rank letter in " << letters;
        if (rank)
            m |= rankBit(*rank);
    }
    return m;
}

// A rank mask from rank values 2...14.
inline RankMask rankValues(std::initializer_list<int> values)
{
    RankMask m = 0;
    for (int v : values)
        m |= RankMask(1u << (v - 2));
    return m;
}

} // namespace corvane::test
