#pragma once

#include "Corvane/app/SettingsPane.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

namespace corvane {

class MacTextField;
class Note;
class Preferences;
class SettingsPaneContent;
class SettingsPaneContext;
class SettingsPaneFrame;
class SettingsPaneList;
class SettingsPaneListModel;
class Theme;

// The settings window's content: a search field over the list of the seven panes on the left,
// the shown pane on the right. It hosts the panes and keeps the context they read: the stored
// preferences, the query and the alerts. Its blocks never follow the workspace scale.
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

    explicit CorvaneSettingsView(Services services, QWidget* parent = nullptr);
    ~CorvaneSettingsView() override;

    SettingsPane pane() const { return mPane; }
    void setPane(SettingsPane pane);
    // A pane picked in the sidebar: shown, with the keyboard focus in the list.
    void choosePane(SettingsPane pane);
    // Shows the pending pane and clears it, when one is pending.
    void takePendingPane();

    const QString& query() const;
    // The query as typed; a query found on one other pane only switches to it.
    void setQuery(const QString& query);

    SettingsPaneContext& context() const { return *mContext; }
    // The content of a pane, kept as long as the window; filled again whenever it shows.
    void setPaneContent(SettingsPane pane, std::unique_ptr<SettingsPaneContent> content);
    SettingsPaneContent* paneContent(SettingsPane pane) const;

    MacTextField* searchField() const { return mSearch; }
    SettingsPaneList* paneList() const { return mList; }
    SettingsPaneListModel& paneModel() const { return *mModel; }
    QWidget* sidebar() const { return mSidebar; }
    SettingsPaneFrame* paneFrame() const { return mFrame; }
    // The no-match note while it shows.
    Note* noMatchNote() const { return mNote; }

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

    const Theme& mTheme;
    SettingsPaneContext* mContext;
    SettingsPane mPane = SettingsPane::appearance;
    std::array<std::unique_ptr<SettingsPaneContent>, 7> mContents;
    SettingsPaneListModel* mModel = nullptr;
    QWidget* mSidebar = nullptr;
    MacTextField* mSearch = nullptr;
    SettingsPaneList* mList = nullptr;
    SettingsPaneFrame* mFrame = nullptr;
    Note* mNote = nullptr;
};

} // namespace corvane
