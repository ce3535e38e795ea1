#pragma once

#include "Corvane/hands/HandEntrySetup.h"
#include "CorvanePersistence/handhistory/HHEnums.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace corvane {

// What the manual hand setup sheet edits: the setup and the texts of its stack-for-everyone,
// ante and seat fields. A field's text changes keystroke by keystroke; the setup changes only
// at a commit, which reads the texts into it and then writes them back from it, so a text the
// setup refuses goes back to the value it had. Nothing fails and nothing is stored.
class HandSetupEditor {
public:
    using Setup = HandEntrySetup::Setup;

    static constexpr int fewestHanded = 2;
    static constexpr int mostHanded = 9;
    // The deepest stack, seat stack or ante a field takes, in big blinds.
    static constexpr double mostBB = 1'000'000;

    // dismiss closes the sheet; onStart gets the setup once the sheet has closed.
    HandSetupEditor(int initialHanded, std::function<void()> dismiss, std::function<void(const Setup&)> onStart);

    const Setup& setup() const { return mSetup; }
    const std::string& allText() const { return mAllText; }
    const std::string& anteText() const { return mAnteText; }
    // The text of a seat's field; empty for a position without one.
    std::string seatText(const std::string& position) const;

    void setAllText(std::string text) { mAllText = std::move(text); }
    void setAnteText(std::string text) { mAnteText = std::move(text); }
    void setSeatText(const std::string& position, std::string text) { mSeatText[position] = std::move(text); }

    // Hero's seat at the current table.
    std::string hero() const { return HandEntrySetup::effectiveHero(mSetup); }
    // Whether the seat's stack differs from the stack for everyone.
    bool hasException(const std::string& position) const;

    // Takes the size asked for (6 outside 2 to 9) and fills the texts.
    void appear();
    void commit();
    void refreshTexts();
    // One player fewer (-1) or more (+1), after a commit; nothing more beyond 2 or 9.
    void step(int by);
    void setAnteFormat(HHAnteFormat format);
    void sit(const std::string& position);
    // Commits, closes and hands the setup on.
    void start();
    // Closes; nothing is committed or handed on.
    void cancel();

    // "heads-up" for two players, else "6-max".
    static std::string sizeText(int handed);

private:
    // A typed amount the setup takes: read against current, finite, within mostBB.
    static std::optional<double> typedAmount(const std::string& text, double current);

    int mInitialHanded;
    std::function<void()> mDismiss;
    std::function<void(const Setup&)> mOnStart;
    Setup mSetup;
    std::string mAllText;
    std::string mAnteText;
    std::map<std::string, std::string> mSeatText;
};

} // namespace corvane
