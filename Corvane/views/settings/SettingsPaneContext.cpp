/*
 * Holds what the panes share: the current query with its matches, and three confirmation alerts
 * over the window. Setting a query computes the matching panes once, and the row helpers then test
 * keywords against that query. Each alert pairs an optional value with a binding that reports
 * whether the value is set and clears it on closing. The setters store the value, hand the alert
 * its text and refresh it, while the answers go to the actions given through setPromptActions.
 */
#include "Corvane/views/settings/SettingsPaneContext.h"

#include "Corvane/components/design/ConfirmationAlert.h"

#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

// The window becomes the QObject parent and so deletes this context with itself.
SettingsPaneContext::SettingsPaneContext(Preferences& defaults, const Theme& theme, const QString& feedHost,
                                         QWidget& window)
    : QObject(&window), mTheme(theme), mValues(defaults), mWords(feedHost), mWindow(window)
{
    makeAlerts();
}

SettingsPaneContext::~SettingsPaneContext() = default;

void SettingsPaneContext::makeAlerts()
{
    // Turns an optional into the alert's on/off state. Writing false clears the value; writing
    // true does nothing, since only the setters can supply a prompt to show.
    const auto flag = [](std::function<bool()> shown, std::function<void()> clear) {
        return Binding<bool>{std::move(shown), [clear = std::move(clear)](const bool& on) {
                                 if (!on)
                                     clear();
                             }};
    };
    mArchiveAlert = new ConfirmationAlert(
        &mWindow, flag([this] { return mArchivePrompt.has_value(); }, [this] { mArchivePrompt.reset(); }),
        [this](const Confirmation::Answer& answer) {
            // The prompt is already cleared when the answer comes: the action runs on a copy.
            if (answer.role == Confirmation::Answer::Role::plain && mPromptActions.archive && mArchiveAsked)
                mPromptActions.archive(*mArchiveAsked);
        });
    // Only the destructive answer deletes, and it works from the kept copy just as archiving does.
    mDeleteAlert = new ConfirmationAlert(
        &mWindow, flag([this] { return mDeletePrompt.has_value(); }, [this] { mDeletePrompt.reset(); }),
        [this](const Confirmation::Answer& answer) {
            if (answer.role == Confirmation::Answer::Role::destructive && mPromptActions.deleteForGood && mDeleteAsked)
                mPromptActions.deleteForGood(*mDeleteAsked);
        });
    // This alert only informs, so its answer runs nothing; the binding clears the stored value
    // when it closes.
    mUpdatesAlert = new ConfirmationAlert(
        &mWindow, flag([this] { return mUpdatesAnswer.has_value(); }, [this] { mUpdatesAnswer.reset(); }),
        [](const Confirmation::Answer&) {});
}

bool SettingsPaneContext::setQuery(const QString& query)
{
    if (query == mQuery)
        return false;
    mQuery = query;
    mMatching = mWords.matchingPanes(query);
    return true;
}

bool SettingsPaneContext::noMatches() const
{
    // The normalized query is tested first, so a query that normalizes to nothing never counts as
    // a failed search.
    return !SettingsWords::normalizedQuery(mQuery).isEmpty() && mMatching.empty();
}

std::optional<QString> SettingsPaneContext::noMatchLine() const
{
    return noMatches() ? mWords.noMatchLine(mQuery) : std::nullopt;
}

bool SettingsPaneContext::rowMatches(QStringView keywords) const
{
    // Without a query each row is admitted. rowWash has no such shortcut: it follows the keyword
    // match alone, so being shown and being washed are separate questions.
    return SettingsWords::normalizedQuery(mQuery).isEmpty() || mWords.matches(keywords, mQuery);
}

std::optional<NamedColor> SettingsPaneContext::rowWash(QStringView keywords) const
{
    return mWords.matches(keywords, mQuery) ? std::optional(Palette::accentSoft) : std::nullopt;
}

QString SettingsPaneContext::rowKeywords(QStringView rowName) const
{
    // The first entry that files a row of this name wins.
    for (const SettingsWords::KeywordEntry& entry : SettingsWords::paneKeywords())
        for (const SettingsWords::Row* row : mWords.rowsByKeywords(entry.keywords))
            if (row->name == rowName)
                return entry.keywords;
    return {};
}

std::vector<PopUpButton::Choice<QString>> SettingsPaneContext::popUpChoices(std::string_view settingKey) const
{
    std::vector<PopUpButton::Choice<QString>> choices;
    // The catalogue's texts are passed with their length, because a string view need not end in a
    // null.
    for (const AnalysisCatalog::Choice& choice : SettingsWords::rowForSetting(settingKey).choices)
        choices.push_back({QString::fromUtf8(choice.raw.data(), static_cast<qsizetype>(choice.raw.size())),
                           QString::fromUtf8(choice.label.data(), static_cast<qsizetype>(choice.label.size())),
                           std::nullopt});
    return choices;
}

void SettingsPaneContext::setArchivePrompt(std::optional<HomeTagRegistry::ArchivePrompt> prompt)
{
    // Both copies are set here, but closing the alert resets only mArchivePrompt, which leaves
    // mArchiveAsked for the answer. Passing no prompt empties both, so nothing is left to archive.
    mArchivePrompt = prompt;
    mArchiveAsked = prompt;
    std::optional<Confirmation> shown;
    if (prompt)
        shown = Confirmation{.question = u"Archive \u201C"_s + prompt->name + u"\u201D?"_s,
                             .message = prompt->message(),
                             .answers = {{u"Archive"_s, Confirmation::Answer::Role::plain},
                                         {u"Cancel"_s, Confirmation::Answer::Role::cancel}}};
    // The text goes in before the refresh, which is when the alert is brought in line with the
    // flag set above.
    mArchiveAlert->setConfirmation(shown);
    mArchiveAlert->refresh();
}

void SettingsPaneContext::setDeletePrompt(std::optional<HomeTagRegistry::DeletePrompt> prompt)
{
    // Same pairing as for archiving: one copy drives the alert, the other outlasts its closing.
    mDeletePrompt = prompt;
    mDeleteAsked = prompt;
    mDeleteAlert->setConfirmation(prompt ? std::optional(prompt->confirmation()) : std::nullopt);
    mDeleteAlert->refresh();
}

void SettingsPaneContext::setUpdatesAnswer(std::optional<Confirmation> answer)
{
    mUpdatesAnswer = answer;
    mUpdatesAlert->setConfirmation(answer);
    mUpdatesAlert->refresh();
}

} // namespace corvane
