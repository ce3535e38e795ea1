#pragma once

#include "Corvane/home/HomeTagRegistry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace corvane {

class MacTextField;
class SegmentedControl;
class SettingsPaneContext;
class SettingsSection;
class SettingsText;
class SpotStore;
class TagListLine;

// The Home pane's tag manager: the Tags section (a line per tag with its spot count, then the
// line that adds one) and the Archived tags section. Its lists are computed when it is made,
// when the window shows, after each of its operations and whenever the spots or the stored tag
// lists and order change; its lines are made again only when what they show changed.
class HomeTagManager final : public QObject {
    Q_OBJECT

public:
    static constexpr int lineSpacing = 10;
    static constexpr int addLineSpacing = 8;
    static constexpr int renameFieldWidth = 144;
    static constexpr int newTagFieldWidth = 180;

    // What the manager shows beyond the stored lists, kept by the pane for as long as the
    // window lives.
    struct State {
        QStringList knownTags;
        QString newTag;
        std::optional<QString> editingTag;
        QString renameText;
        bool renameFocused = false;
        QStringList archivedTags;
    };

    // The search words the manager's sections are filed under.
    static const QString& searchKeywords();

    // Without a store the library has no spots to count or change.
    HomeTagManager(SettingsPaneContext& context, State& state, SpotStore* store);

    SettingsSection* tagsSection() const { return mTags; }
    SettingsSection* archivedSection() const { return mArchived; }
    SettingsText* usage() const { return mUsage; }
    SegmentedControl* order() const { return mOrder; }
    MacTextField* newTagField() const { return mNewTag; }
    // The rename field, while a tag is being renamed.
    MacTextField* renameField() const;
    const HomeTagRegistry::Entries& entries() const { return mEntries; }
    const HomeTagRegistry::Entries& archivedEntries() const { return mArchivedEntries; }
    // How often the lines were laid out again; once with the manager.
    int linesBuilt() const { return mLinesBuilt; }

    // The operations, as the pane's controls run them.
    void add();
    void startRename(const QString& name);
    void commitRename();
    void cancelRename();
    void archive(const HomeTagRegistry::Entry& entry);
    void remove(const QString& name);
    void restore(const QString& name);
    void deleteForGood(const HomeTagRegistry::Entry& entry);

    // Reads the stored tag lists into the view's copies, then computes the lists.
    void reload();

    // The prompts' confirming answers, for the window's alerts.
    static void archiveConfirmed(SettingsPaneContext& context, SpotStore* store,
                                 const HomeTagRegistry::ArchivePrompt& prompt);
    static void deleteConfirmed(SettingsPaneContext& context, SpotStore* store,
                                const HomeTagRegistry::DeletePrompt& prompt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void compute();
    void buildLines();
    TagListLine* tagLine(const HomeTagRegistry::Entry& entry);
    TagListLine* archivedLine(const HomeTagRegistry::Entry& entry);
    QWidget* addLine();
    QWidget* accessory();
    void refreshStore();

    SettingsPaneContext& mContext;
    State& mState;
    QPointer<SpotStore> mStore;
    SettingsSection* mTags = nullptr;
    SettingsSection* mArchived = nullptr;
    QWidget* mTagLines = nullptr;
    QVBoxLayout* mTagLayout = nullptr;
    QWidget* mArchivedLines = nullptr;
    QVBoxLayout* mArchivedLayout = nullptr;
    SettingsText* mUsage = nullptr;
    SegmentedControl* mOrder = nullptr;
    MacTextField* mNewTag = nullptr;
    QPointer<MacTextField> mRenameField;
    TagListLine* mAddLine = nullptr;
    std::vector<TagListLine*> mTagLineWidgets;
    std::vector<TagListLine*> mArchivedLineWidgets;
    // What the spots' tags added up to when last read; none once the spots changed.
    std::optional<HomeTagRegistry::Tally> mSpotTally;
    HomeTagRegistry::Entries mEntries;
    HomeTagRegistry::Entries mArchivedEntries;
    // What the lines show: the lists and the tag being renamed.
    std::optional<HomeTagRegistry::Entries> mShownEntries;
    HomeTagRegistry::Entries mShownArchived;
    std::optional<QString> mShownEditing;
    int mLinesBuilt = 0;
    bool mOwnRefresh = false;
};

// "2 in use · 1 unused": the lines whose count is above zero, then the others.
QString tagUsageText(const HomeTagRegistry::Entries& entries);

// "2 in use · 1 unused": the lines whose count is above zero, then the others.
QString tagUsageText(const HomeTagRegistry::Entries& entries);

} // namespace corvane
