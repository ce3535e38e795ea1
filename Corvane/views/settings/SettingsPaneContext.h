#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/settings/SettingsStoredValues.h"
#include "Corvane/settings/SettingsWords.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

class QWidget;

namespace corvane {

class ConfirmationAlert;
class Preferences;
class Theme;

// What every pane of the settings window reads and asks of it: the stored preferences, the
// search and its helpers, and the alerts over the whole window. The window keeps one for as
// long as it lives and gives it to the pane it shows.
class SettingsPaneContext final : public QObject {
    Q_OBJECT

public:
    // The alerts cover the window; the feed host is named in the automatic check's caption and
    // may be empty.
    SettingsPaneContext(Preferences& defaults, const Theme& theme, const QString& feedHost, QWidget& window);
    ~SettingsPaneContext() override;

    const Theme& theme() const { return mTheme; }
    SettingsStoredValues& values() { return mValues; }
    const SettingsWords& words() const { return mWords; }
    // The window the panes open their editors over.
    QWidget& window() const { return mWindow; }

    const QString& query() const { return mQuery; }
    // False when the query is the one already searched for.
    bool setQuery(const QString& query);
    // The panes the query matches.
    const std::set<SettingsPane>& matchingPanes() const { return mMatching; }

    // The search helpers of every pane.
    bool noMatches() const;
    std::optional<QString> noMatchLine() const;
    bool rowMatches(QStringView keywords) const;
    std::optional<NamedColor> rowWash(QStringView keywords) const;
    // The keyword text of the entry that files the row with this name; empty for a name no
    // entry files.
    QString rowKeywords(QStringView rowName) const;
    // Whether the query admits the row with this name.
    bool showsRow(QStringView rowName) const { return rowMatches(rowKeywords(rowName)); }
    std::vector<PopUpButton::Choice<QString>> popUpChoices(std::string_view settingKey) const;

    // The alerts over the whole window. An archive or delete prompt shows while it is set; its
    // confirming answer goes to the pane's action, and any way of closing clears it. The update
    // check's answer shows until it is dismissed.
    struct PromptActions {
        std::function<void(const HomeTagRegistry::ArchivePrompt&)> archive;
        std::function<void(const HomeTagRegistry::DeletePrompt&)> deleteForGood;
    };
    void setPromptActions(PromptActions actions) { mPromptActions = std::move(actions); }
    void setArchivePrompt(std::optional<HomeTagRegistry::ArchivePrompt> prompt);
    void setDeletePrompt(std::optional<HomeTagRegistry::DeletePrompt> prompt);
    void setUpdatesAnswer(std::optional<Confirmation> answer);
    const std::optional<HomeTagRegistry::ArchivePrompt>& archivePrompt() const { return mArchivePrompt; }
    const std::optional<HomeTagRegistry::DeletePrompt>& deletePrompt() const { return mDeletePrompt; }
    const std::optional<Confirmation>& updatesAnswer() const { return mUpdatesAnswer; }
    ConfirmationAlert& archiveAlert() const { return *mArchiveAlert; }
    ConfirmationAlert& deleteAlert() const { return *mDeleteAlert; }
    ConfirmationAlert& updatesAlert() const { return *mUpdatesAlert; }

private:
    void makeAlerts();

    const Theme& mTheme;
    SettingsStoredValues mValues;
    SettingsWords mWords;
    QWidget& mWindow;
    QString mQuery;
    std::set<SettingsPane> mMatching;
    PromptActions mPromptActions;
    std::optional<HomeTagRegistry::ArchivePrompt> mArchivePrompt;
    std::optional<HomeTagRegistry::DeletePrompt> mDeletePrompt;
    // The prompts as last asked, for the answer that comes after the alert cleared them.
    std::optional<HomeTagRegistry::ArchivePrompt> mArchiveAsked;
    std::optional<HomeTagRegistry::DeletePrompt> mDeleteAsked;
    std::optional<Confirmation> mUpdatesAnswer;
    ConfirmationAlert* mArchiveAlert = nullptr;
    ConfirmationAlert* mDeleteAlert = nullptr;
    ConfirmationAlert* mUpdatesAlert = nullptr;
};

} // namespace corvane
