/*
 * Turns the typed field texts into one setup and writes the accepted values back as texts. A size
 * step, an ante format change, a seat pick and the start each run a commit first, so text still
 * being typed counts before their own change; cancel skips it. A commit keeps seat stacks sparse:
 * a seat whose stack equals the one for everyone has no entry of its own.
 */
#include "Corvane/hands/HandSetupEditor.h"

#include "Corvane/hands/HandPositions.h"

namespace corvane {

HandSetupEditor::HandSetupEditor(int initialHanded, std::function<void()> dismiss,
                                 std::function<void(const Setup&)> onStart)
    : mInitialHanded(initialHanded), mDismiss(std::move(dismiss)), mOnStart(std::move(onStart))
{
}

std::string HandSetupEditor::seatText(const std::string& position) const
{
    const auto found = mSeatText.find(position);
    return found == mSeatText.end() ? std::string() : found->second;
}

bool HandSetupEditor::hasException(const std::string& position) const
{
    return mSetup.overrides.contains(position);
}

std::optional<double> HandSetupEditor::typedAmount(const std::string& text, double current)
{
    const std::optional<double> value = HandEntrySetup::amount(text, current);
    // Only the upper bound is checked here; commit itself turns down zero or negative stacks and
    // negative antes.
    if (!value || *value > mostBB)
        return std::nullopt;
    return value;
}

void HandSetupEditor::appear()
{
    mSetup.handed = mInitialHanded >= fewestHanded && mInitialHanded <= mostHanded ? mInitialHanded : 6;
    refreshTexts();
}

void HandSetupEditor::commit()
{
    // This must come before the seats, because a new stack for everyone drops the exceptions. With
    // 100 for everyone and one seat at 40, an amount read as 50 leaves no exception.
    if (const auto stack = typedAmount(mAllText, mSetup.stackBB); stack && *stack > 0 && *stack != mSetup.stackBB) {
        mSetup.stackBB = *stack;
        mSetup.overrides.clear();
        // Seat texts typed but not committed go too, so none of them turns into an exception below.
        mSeatText = HandEntrySetup::texts(mSetup).seats;
    }
    if (const auto ante = typedAmount(mAnteText, mSetup.anteBB); ante && *ante >= 0)
        mSetup.anteBB = *ante;
    // Only seats of the current size are read, so an exception for a position outside it stays in
    // the setup.
    for (const std::string& position : positionLabels(mSetup.handed)) {
        const auto entry = mSetup.overrides.find(position);
        const double current = entry == mSetup.overrides.end() ? mSetup.stackBB : entry->second;
        const std::optional<double> stack = typedAmount(seatText(position), current);
        // The negated comparison would skip a NaN too.
        if (!stack || !(*stack > 0))
            continue;
        if (*stack == mSetup.stackBB)
            mSetup.overrides.erase(position);
        else
            mSetup.overrides[position] = *stack;
    }
    mSetup.heroPosition = hero();
    refreshTexts();
}

void HandSetupEditor::refreshTexts()
{
    HandEntrySetup::Texts texts = HandEntrySetup::texts(mSetup);
    mAllText = std::move(texts.stack);
    mAnteText = std::move(texts.ante);
    mSeatText = std::move(texts.seats);
}

void HandSetupEditor::step(int by)
{
    // The commit stands even when the size is refused: at 9 players, +1 still takes in the typed
    // texts.
    commit();
    const int handed = mSetup.handed + by;
    if (handed < fewestHanded || handed > mostHanded)
        return;
    mSetup.handed = handed;
    mSetup.heroPosition = hero();
    refreshTexts();
}

void HandSetupEditor::setAnteFormat(HHAnteFormat format)
{
    commit();
    mSetup.anteFormat = format;
}

void HandSetupEditor::sit(const std::string& position)
{
    commit();
    mSetup.heroPosition = position;
}

void HandSetupEditor::start()
{
    commit();
    const Setup setup = mSetup;
    if (mDismiss)
        mDismiss();
    if (mOnStart)
        mOnStart(setup);
}

void HandSetupEditor::cancel()
{
    if (mDismiss)
        mDismiss();
}

std::string HandSetupEditor::sizeText(int handed)
{
    return handed == 2 ? "heads-up" : std::to_string(handed) + "-max";
}

} // namespace corvane
