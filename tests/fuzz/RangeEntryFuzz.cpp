// Typed range entry and range-file import into a seat. The first byte picks the reader: even,
// the rest is text typed into the range field and committed; odd, the rest is a range file
// imported into the selected seat. Every weight stays in 0...1, a change is one undo step, and
// undoing it gives the seat back as it was.
#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeField.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/ranges/RangeFileSpot.h"
#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "tests/fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QObject>
#include <QUndoStack>

#include <memory>

using namespace corvane;

namespace {

// Makes one edit to a fresh seat, typed or imported, then checks its weights, its undo count and
// the state after undoing. The seat backs RangeFileSpot with one matrix model, one undo manager
// and a list of dead cards, and gives fixed answers for the rest. Both kinds of edit end in the
// same checks, so the seat's state is copied before the edit.
class Seat final : public RangeFileSpot {
public:
    QObject& lifetime() override { return mLifetime; }
    bool isClosed() const override { return false; }
    int activeCast() const override { return 0; }
    MatrixModel& activeModel() override { return model; }
    std::vector<std::optional<Card>> analyzerBoard() const override { return {}; }
    CardMask boardAndExactCards() const override { return {}; }
    std::vector<std::string> deadCards() const override { return mDeadCards; }
    void setDeadCards(std::vector<std::string> cards) override { mDeadCards = std::move(cards); }
    UndoManager* undoManager() override { return &undo; }
    void recordRangeImported() override {}

    // Declared before the model, which is handed a pointer to it, so that it is destroyed after
    // the model.
    UndoManager undo{200};
    MatrixModel model;

private:
    QObject mLifetime;
    // Starts non-empty so that an import that clears the list shows up as a change.
    std::vector<std::string> mDeadCards{"2c"};
};

bool weightsInRange(const WeightedRange& range)
{
    // 1326 is 52 * 51 / 2, the number of two-card hands. The condition is negated as a whole so
    // that a NaN weight, for which both comparisons are false, fails too.
    for (int index = 0; index < 1326; ++index)
        if (!(range.weightAt(index) >= 0.0 && range.weightAt(index) <= 1.0))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // QCoreApplication refers to argc and argv for as long as it lives, so they are static as it
    // is.
    static int argc = 1;
    static char name[] = "RangeEntryFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static InlineExecutor executor;

    fuzz::FuzzInput input(data, size);
    const bool typed = input.byte() % 2 == 0;
    const std::string_view rest = input.rest();
    Seat seat;
    seat.model.setSessionUndoManager(&seat.undo);
    const WeightedRange before = seat.model.weighted();
    const std::vector<std::string> deadBefore = seat.deadCards();

    if (typed) {
        RangeField field(executor, RangeField::rangeString);
        field.focusChanged(true, seat.model);
        field.textEdited(QString::fromUtf8(rest.data(), qsizetype(rest.size())));
        field.commit(seat.model);
    } else {
        try {
            RangeFile::apply(CrangeCodec::decodeImport(rest), seat);
        } catch (const Error&) {
            return 0;
        }
    }
    fuzz::check(weightsInRange(seat.model.weighted()), "every weight stays in 0...1");
    // The stack starts at index 0, so its index now is the number of steps the edit pushed.
    const int steps = seat.undo.stack()->index();
    fuzz::check(steps <= 1, "a commit is at most one undo step");
    fuzz::check(steps == 1 || (seat.model.weighted() == before && seat.deadCards() == deadBefore),
                "a change is an undo step");
    if (steps == 1) {
        seat.undo.undo();
        fuzz::check(seat.model.weighted() == before && seat.deadCards() == deadBefore,
                    "undoing the step gives the seat back as it was");
    }
    return 0;
}
