#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace corvane {

class Preferences;
class SpotSession;

// What closing a tab comes to: it closes (writing its unwritten edit), an untouched draft goes
// without a trace, or the user is asked.
enum class CloseDecision : std::uint8_t { close, discard, ask };

// The question asked before a touched draft closes, as plain values for the window's
// confirmation; the name in it is plain text.
struct DraftCloseQuestion {
    struct Answer {
        enum class Role : std::uint8_t { plain, destructive, cancel };

        QString title;
        Role role = Role::plain;

        bool operator==(const Answer&) const = default;
    };

    QString question;
    QString message;
    // Save…, Delete Draft, Cancel.
    std::vector<Answer> answers;

    bool operator==(const DraftCloseQuestion&) const = default;
};

// "Close the draft “Untitled 2”?" with its message and answers, for the tab's display name.
DraftCloseQuestion draftClosePrompt(const QString& name);

// Whether nothing has been entered since the draft was born: no notes, dead cards or Analysis
// overrides, the seats laid out as its birth seat lays them out (the "spotStartsWith" setting
// when the session keeps none), an empty board and no range, group or filter on any seat. The
// name, the Equity cards and the played hand do not count, and neither does the draft flag.
bool isPristineDraft(SpotSession& session, const Preferences& defaults);

// The name a spot is given: without control characters but line breaks, trimmed of blanks and
// tabs at both ends (NameCheck::cleaned).
QString trimmedSpotName(const QString& name);

} // namespace corvane
