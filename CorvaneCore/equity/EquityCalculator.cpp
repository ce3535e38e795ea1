#include "CorvaneCore/equity/EquityCalculator.h"

#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <string>

namespace corvane {

namespace {

// Separators a typed hand may hold beyond ASCII: Latin-1 signs, the general punctuation
// and space block, the ideographic space and marks, fullwidth comma and hyphen.
bool isNonAsciiSeparator(char32_t c)
{
    if (c >= 0x80 && c <= 0xBF)
        return c != 0xAA && c != 0xB2 && c != 0xB3 && c != 0xB5 && c != 0xB9 && c != 0xBA
            && !(c >= 0xBC && c <= 0xBE);
    return c == 0xD7 || c == 0xF7 || c == 0x1680 || (c >= 0x2000 && c <= 0x206F)
        || (c >= 0x3000 && c <= 0x3003) || c == 0xFF0C || c == 0xFF0D || c == 0xFFFD;
}

// The next code point of a UTF-8 text; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return 0xFFFD;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return c;
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

EquityCalculator::EquityCalculator(Executor& executor)
    : mExecutor(executor), mAlive(std::make_shared<EquityCalculator*>(this))
{
}

EquityCalculator::~EquityCalculator()
{
    // Nothing can receive the run's result any more, so its work can stop too.
    if (mCalcTask)
        mCalcTask->request_stop();
}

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
    // Letters and digits only; other non-ASCII letters stay in and so spoil the count.
    std::string kept;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = nextCodePoint(text, pos);
        if (c < 0x80 ? !isAsciiLetterOrDigit(c) : isNonAsciiSeparator(c))
            continue;
        if (++count > 4)
            return std::nullopt;
        if (c < 0x80)
            kept += char(c);
    }
    if (count != 4 || kept.size() != 4)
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
    if (mCalcTask)
        mCalcTask->request_stop();
    mCalcTask.reset();
    setCalculating(false);
}

void EquityCalculator::start(Work work)
{
    if (mCalcTask)
        mCalcTask->request_stop();
    setCalculating(true);
    setResult(std::nullopt);

    std::stop_source task;
    mCalcTask = task;
    std::weak_ptr<EquityCalculator*> alive = mAlive;
    Executor* executor = &mExecutor;
    mExecutor.runInBackground([work = std::move(work), stop = task.get_token(), alive, executor]() {
        EquityResult computed = work(stop);
        if (stop.stop_requested())
            return;
        // Both checks run on the main thread, where cancel() and the destructor run too,
        // so a superseded or orphaned run never publishes.
        executor->postToMain([computed = std::move(computed), stop, alive]() mutable {
            const auto self = alive.lock();
            if (!self || stop.stop_requested())
                return;
            (*self)->setResult(std::move(computed));
            (*self)->setCalculating(false);
        });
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
