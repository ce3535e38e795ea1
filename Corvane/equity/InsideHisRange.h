#pragma once

#include "Corvane/equity/EquityAverage.h"
#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/ranges/ClassMeta.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace corvane {

// How one villain's range splits by Hero's equity against each of its combinations, in four
// bands of 25 points, with the classes that are ahead of Hero now; or a note why there is
// nothing to show. Rebuilt from the shown round on every redraw: it walks one result's
// per-combination list (at most 1326 entries) and the 169 classes, and a TallyCache keeps that
// walk for as long as the shown round stays the same.
struct EquityInsideRange {
    // One band; isWin for the two bands of Hero at 50 % and more.
    struct Row {
        QString label;
        QString combos;
        QString share;
        // Bar length as a fraction: 0 for an empty band, else the share but at least 0.006.
        double fill = 0;
        bool isWin = false;
        bool isEmpty = false;
        bool operator==(const Row&) const = default;
    };

    // The classes against which Hero is below one half, the worst for him first.
    struct BeatYouNow {
        // "QQ · AKs"
        QString hands;
        // "12 combos"
        QString combos;
        bool operator==(const BeatYouNow&) const = default;
    };

    struct Rows {
        QString subtitle;
        // The four bands, best for Hero first.
        std::vector<Row> rows;
        std::optional<BeatYouNow> beatYouNow;
        bool operator==(const Rows&) const = default;
    };

    struct Note {
        QString text;
        bool operator==(const Note&) const = default;
    };

    using Body = std::variant<Rows, Note>;

    Body body;

    bool operator==(const EquityInsideRange&) const = default;

    // One hand class while the combinations are added up; Hero's equity is points / pots.
    struct Hand {
        ClassMeta::Cell cell;
        double weight = 0;
        double points = 0;
        double pots = 0;
    };

    // What the shown headline is: one villain's readout, each villain alone, or anything else.
    enum class Headline : std::uint8_t { readout, each, other };

    // The villain weight by band (index 0 under 25 % ... 3 from 75 %) and the classes ahead of
    // Hero, counted from one result's per-combination entries.
    struct Tally {
        std::array<double, 4> bands{};
        std::optional<BeatYouNow> beatYouNow;
        bool operator==(const Tally&) const = default;

        static Tally of(const EquityResult& result);
    };

    // The last tally with the round it was counted for; one per view, GUI thread only.
    class TallyCache {
    public:
        const Tally& tally(const EquityCalcInputs& inputs, const EquityResult& result);
        // How many times a tally was counted rather than reused.
        int counts() const { return mCounts; }

    private:
        std::optional<EquityCalcInputs> mInputs;
        std::optional<EquityResult> mResult;
        Tally mTally;
        int mCounts = 0;
    };

    // Band labels by band index: "Under 25%", "25–50%", "50–75%", "Over 75%".
    static const std::array<QString, 4>& bucketLabels();

    // Nothing means no panel. inputs, result and average are the shown round's request,
    // headline result and average.
    static std::optional<EquityInsideRange> make(Headline headline, const std::optional<EquityCalcInputs>& inputs,
                                                 const std::optional<EquityResult>& result,
                                                 const std::optional<EquityAverage>& average, TallyCache& cache);

    // From entries of weight and runouts above 0.
    static std::optional<BeatYouNow> beatYouNow(std::span<const VillainComboEquity> kept);
};

} // namespace corvane
