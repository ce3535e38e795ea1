#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/home/HomeTagRegistry.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvane {

class CorvaneSettingsView;
class FocusRingOverlay;
class MacTextField;
class SegmentedControl;
class SettingsPaneFrame;
class SettingsSection;
class SettingsText;
class SpotStore;
class TagListLine;
class Theme;

// One automatic tag as the Home pane shows it, with what it means.
struct AutoTagChip {
    QString tag;
    QString help;

    // The seven, in the order the pane shows them.
    static const std::array<AutoTagChip, 7>& all();
};

// A tag's name on a small rounded plate, at its own size: a tag of the library (double click or
// Return renames it), an archived one (dimmed) or an automatic one (outlined with dashes).
class TagNameChip final : public QWidget {
    Q_OBJECT

public:
    enum class Look : std::uint8_t { tag, archived, automatic };

    static constexpr int horizontalPadding = 7;
    static constexpr int verticalPadding = 2;
    static constexpr double radius = 5;
    static constexpr double archivedOpacity = 0.45;

    TagNameChip(QString name, Look look, const Theme& theme, QWidget* parent = nullptr);

    const QString& name() const { return mName; }
    Look look() const { return mLook; }
    // A tag chip's double click, or Return or Space while it has the focus.
    void setOnRename(std::function<void()> rename) { mOnRename = std::move(rename); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    QString mName;
    Look mLook;
    const Theme& mTheme;
    std::function<void()> mOnRename;
    FocusRingOverlay* mRing = nullptr;
};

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

    // Without a store the library has no spots to count or change.
    HomeTagManager(CorvaneSettingsView& view, SpotStore* store);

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

    // The prompts' confirming answers, for the view's alerts.
    static void archiveConfirmed(CorvaneSettingsView& view, SpotStore* store,
                                 const HomeTagRegistry::ArchivePrompt& prompt);
    static void deleteConfirmed(CorvaneSettingsView& view, SpotStore* store,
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

    CorvaneSettingsView& mView;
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

// The Home pane: the automatic tags switch with the seven chips, and the tag manager.
void fillHomePane(SettingsPaneFrame& frame, CorvaneSettingsView& view, SpotStore* store);

} // namespace corvane
