#pragma once

#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/settings/SettingsStoredValues.h"
#include "Corvane/settings/SettingsWords.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace corvane {

class ConfirmationAlert;
class MacTextField;
class Note;
class Preferences;
class SettingsPaneFrame;
class SettingsPaneList;
class SettingsPaneListModel;
class Theme;

// The settings window's content: a search field over the list of the seven panes on the left,
// the shown pane on the right. It owns the preferences the panes bind, the pane and the query;
// the panes read the query and the search helpers from it. Its blocks never follow the
// workspace scale.
class CorvaneSettingsView final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        Preferences& defaults;
        const Theme& theme;
        // The host the automatic update check asks, named in its caption; may be empty.
        QString feedHost;
    };

    static constexpr QSize minimumSize{680, 470};
    static constexpr int sidebarWidth = 172;
    static constexpr int topBarHeight = 50;
    static constexpr int searchRowHeight = 26;
    static constexpr int sidebarInset = 10;
    static constexpr int searchSpacing = 6;

    // What fills a pane under the no-match note; rebuilt whenever the pane or the query changes.
    using PaneContent = std::function<void(SettingsPaneFrame& frame, CorvaneSettingsView& view)>;

    explicit CorvaneSettingsView(Services services, QWidget* parent = nullptr);
    ~CorvaneSettingsView() override;

    SettingsPane pane() const { return mPane; }
    void setPane(SettingsPane pane);
    // A pane picked in the sidebar: shown, with the keyboard focus in the list.
    void choosePane(SettingsPane pane);
    // Shows the pending pane and clears it, when one is pending.
    void takePendingPane();

    const QString& query() const { return mQuery; }
    // The query as typed; a query found on one other pane only switches to it.
    void setQuery(const QString& query);

    const SettingsWords& words() const { return mWords; }
    SettingsStoredValues& values() { return mValues; }
    const Theme& theme() const { return mTheme; }

    // The search helpers of every pane.
    bool noMatches() const;
    std::optional<QString> noMatchLine() const;
    bool rowMatches(QStringView keywords) const;
    std::optional<NamedColor> rowWash(QStringView keywords) const;
    std::vector<PopUpButton::Choice<QString>> popUpChoices(std::string_view settingKey) const;

    void setPaneContent(SettingsPane pane, PaneContent content);

    MacTextField* searchField() const { return mSearch; }
    SettingsPaneList* paneList() const { return mList; }
    SettingsPaneListModel& paneModel() const { return *mModel; }
    QWidget* sidebar() const { return mSidebar; }
    SettingsPaneFrame* paneFrame() const { return mFrame; }
    // The no-match note while it shows.
    Note* noMatchNote() const { return mNote; }

    // The Home pane's tag manager keeps its state here, for as long as the window's view.
    struct TagManagerState {
        QStringList knownTags;
        QString newTag;
        std::optional<QString> editingTag;
        QString renameText;
        bool renameFocused = false;
        QStringList archivedTags;
    };
    TagManagerState& tagManager() { return mTagManager; }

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

signals:
    void paneChanged(corvane::SettingsPane pane);
    void queryChanged(const QString& query);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeSidebar();
    void switchForQuery();
    void showPane();
    void markMatches();
    void makeAlerts();

    const Theme& mTheme;
    SettingsStoredValues mValues;
    SettingsWords mWords;
    SettingsPane mPane = SettingsPane::appearance;
    QString mQuery;
    // The panes the query matches.
    std::set<SettingsPane> mMatching;
    TagManagerState mTagManager;
    std::array<PaneContent, 7> mContents;
    SettingsPaneListModel* mModel = nullptr;
    QWidget* mSidebar = nullptr;
    MacTextField* mSearch = nullptr;
    SettingsPaneList* mList = nullptr;
    SettingsPaneFrame* mFrame = nullptr;
    Note* mNote = nullptr;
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
