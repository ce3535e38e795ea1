// The strength-groups document as the preferences hold it: any text.
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "tests/fuzz/FuzzInput.h"

#include <QString>

#include <vector>

using namespace corvane;

// Reads the input as a document and, if that gives a state, checks that the state survives being
// written and read again. It then builds the state's classifier and sorts all 1326 two-card hands
// with it, once hand by hand and once in bulk, and the two counts must agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto reading = StrengthGroupsState::read(text);
    if (!reading.state)
        return 0;
    const StrengthGroupsState& state = *reading.state;
    const auto back = StrengthGroupsState::read(state.toText());
    // The first reading may drop parts of a damaged document, but text the state wrote itself must
    // lose nothing.
    fuzz::check(back.state == state && !back.droppedSomething, "a read document written back reads the same");

    const PreflopClassifier classifier = state.classifier();
    fuzz::check(classifier.bucketCount() >= 1, "the classifier has a remainder");
    std::vector<int> perBucket(std::size_t(classifier.bucketCount()), 0);
    for (int index = 0; index < 1326; ++index) {
        const int bucket = classifier.bucketIndex(HandCombo::fromIndex(index));
        fuzz::check(bucket >= 0 && bucket < classifier.bucketCount(), "every combination is in a bucket");
        ++perBucket[std::size_t(bucket)];
    }
    std::vector<std::pair<HandCombo, double>> everyCombo;
    for (int index = 0; index < 1326; ++index)
        everyCombo.emplace_back(HandCombo::fromIndex(index), 1.0);
    const std::vector<double> totals = classifier.bucketTotals(everyCombo);
    fuzz::check(totals.size() == perBucket.size(), "a total per bucket");
    // With a weight of 1.0 per hand the totals are small whole numbers, which a double holds
    // exactly, so == needs no tolerance.
    for (std::size_t i = 0; i < totals.size(); ++i)
        fuzz::check(totals[i] == perBucket[i], "each combination counts in exactly one bucket");
    return 0;
}
