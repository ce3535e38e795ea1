#include "CorvaneCore/equity/EquityCalculator.h"

#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/GeneralCategory.h"
#include "CorvaneCore/base/Utf8.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <string>

namespace corvane {

namespace {

// What a kept character of a typed hand reads as: itself in ASCII; the long s, whose upper
// case is S, as a suit letter; any other letter or number as a character that is no card
// letter. Nothing for the characters that are dropped.
std::optional<char> keptCharacter(const Utf8::Decoded& d)
{
    if (!d.wellFormed)
        return std::nullopt;
    const GeneralCategory category = generalCategory(d.codePoint);
    if (!isLetter(category) && !isNumber(category))
        return std::nullopt;
    if (d.codePoint < 0x80)
        return char(d.codePoint);
    return d.codePoint == U'\u017F' ? 'S' : '?';
}

} // namespace

EquityCalculator::EquityCalculator(Executor& executor) : mCalcTask(executor) {}

// The run's work stops with it: nothing can receive its result any more.
EquityCalculator::~EquityCalculator() = default;

EquityResult EquityCalculator::equity(HandCombo hero, WeightedCombos villainCombos, std::span<const Card> board,
                                      std::span<const Card> excluding, std::stop_token stop)
{
    auto generator = Xoshiro256::fromSystem();
    return equity(hero, villainCombos, board, excluding, generator, std::move(stop));
}

EquityResult EquityCalculator::equityRvR(WeightedCombos heroCombos, WeightedCombos villainCombos,
                                         std::span<const Card> board, std::span<const Card> excluding,
                                         std::stop_token stop)
{
    auto generator = Xoshiro256::fromSystem();
    return equityRvR(heroCombos, villainCombos, board, excluding, generator, std::move(stop));
}

std::optional<HandCombo> EquityCalculator::parseHero(std::string_view text)
{
    // Letters and numbers by Unicode general category; bytes that are not well-formed UTF-8
    // are none, so an over-long form never reads as the ASCII letter it encodes.
    std::string kept;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8::Decoded d = Utf8::decode(text, pos);
        pos += d.length;
        if (const auto c = keptCharacter(d)) {
            if (kept.size() == 4)
                return std::nullopt;
            kept += *c;
        }
    }
    if (kept.size() != 4)
        return std::nullopt;
    const auto first = Card::from(std::string_view(kept).substr(0, 2));
    const auto second = Card::from(std::string_view(kept).substr(2, 2));
    if (!first || !second || *first == *second)
        return std::nullopt;
    return HandCombo(*first, *second);
}

void EquityCalculator::calculate(HandCombo hero, const HandRange& range, std::span<const Card> board,
                                 std::span<const Card> excluding)
{
    const auto combos = range.allWeightedCombos();
    calculate(hero, combos, board, excluding);
}

void EquityCalculator::calculate(HandCombo hero, WeightedCombos villainCombos, std::span<const Card> board,
                                 std::span<const Card> excluding)
{
    start([hero, villains = std::vector(villainCombos.begin(), villainCombos.end()),
           board = std::vector(board.begin(), board.end()),
           excluding = std::vector(excluding.begin(), excluding.end())](std::stop_token stop) {
        return equity(hero, villains, board, excluding, std::move(stop));
    });
}

void EquityCalculator::calculateRvR(WeightedCombos heroCombos, WeightedCombos villainCombos,
                                    std::span<const Card> board, std::span<const Card> excluding)
{
    start([heroes = std::vector(heroCombos.begin(), heroCombos.end()),
           villains = std::vector(villainCombos.begin(), villainCombos.end()),
           board = std::vector(board.begin(), board.end()),
           excluding = std::vector(excluding.begin(), excluding.end())](std::stop_token stop) {
        return equityRvR(heroes, villains, board, excluding, std::move(stop));
    });
}

void EquityCalculator::cancel()
{
    mCalcTask.cancel();
    setCalculating(false);
}

void EquityCalculator::start(Work work)
{
    mCalcTask.cancel();
    setCalculating(true);
    setResult(std::nullopt);
    mCalcTask.start(std::move(work), [this](EquityResult&& computed) {
        setResult(std::move(computed));
        setCalculating(false);
    });
}

void EquityCalculator::setResult(std::optional<EquityResult> result)
{
    mResult = std::move(result);
    resultChanged();
}

void EquityCalculator::setCalculating(bool calculating)
{
    mIsCalculating = calculating;
    isCalculatingChanged();
}

} // namespace corvane
