#pragma once

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/home/HomeHandHistories.h"
#include "Corvane/views/home/HomePlainButton.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <vector>

class QUrl;
class QVBoxLayout;

namespace corvane {

class HomeDropZone;
class HomeFittedName;
class Note;

// The label over a Home section: its title upper-cased in the eyebrow style, secondary ink.
class HomeSectionLabel final : public QLabel {
    Q_OBJECT

public:
    HomeSectionLabel(const QString& title, const Theme& theme, QWidget* parent = nullptr);

private:
    void applyScale();

    ControlEnvironment mEnv;
};

// The raised card that holds a side card's content: items stacked without spacing on the
// lifted surface, radius 12 × ws, with a 1-point rule before every row but the first.
class HomeSideCardSurface final : public QWidget {
    Q_OBJECT

public:
    explicit HomeSideCardSurface(const Theme& theme, QWidget* parent = nullptr);

    // Empties the card.
    void clear();
    void addItem(QWidget* item);
    // Ruled off from the row before it.
    void addRow(QWidget* row);

private:
    const Theme& mTheme;
    ControlEnvironment mEnv;
    QVBoxLayout* mStack = nullptr;
    bool mHasRow = false;
};

// Home's Ranges card: up to ten saved ranges, each starting a new spot with it as Hero, or a
// note while nothing is saved. Rebuilt only when what it lists changes.
class HomeRangesCard final : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        Uuid id;
        QString name;
        // The weighted number of combinations.
        double combos = 0;
        bool operator==(const Entry&) const = default;
    };

    static constexpr std::size_t maximumRows = 10;

    HomeRangesCard(std::function<void(const Uuid&)> onPick, const Theme& theme, QWidget* parent = nullptr);

    void setContent(bool searching, std::vector<Entry> entries);

    // "1 combo", "0 combos", "2.5 combos".
    static QString countText(double combos);

    Note* note() const { return mNote; }
    const std::vector<HomePlainButton*>& rows() const { return mRows; }

private:
    void rebuild();

    std::function<void(const Uuid&)> mOnPick;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    HomeSideCardSurface* mSurface = nullptr;
    Note* mNote = nullptr;
    std::vector<HomePlainButton*> mRows;
    bool mSearching = false;
    std::vector<Entry> mEntries;
    bool mBuilt = false;
};

// Home's Hand Histories card: the drop zone, a note while the imports cannot be read, and the
// latest uploads; a row or "Show All" puts a search into Home's field.
class HomeHandHistoriesCard final : public QWidget {
    Q_OBJECT

public:
    HomeHandHistoriesCard(std::function<void(const QString&)> onSearch, DropRoute importFiles, const Theme& theme,
                          QWidget* parent = nullptr);

    void setContent(std::vector<HomeHandHistories::Upload> uploads, bool unreadable, StoreDate now);

    // The game and the hands' day in UTC: "<game> · Mar 5".
    static QString titleText(const HomeHandHistories::Upload& upload);
    // "1 hand · now", "12 hands · 3 days ago".
    static QString subtitleText(const HomeHandHistories::Upload& upload, StoreDate now);

    QAbstractButton* showAll() const { return mShowAll; }
    HomeDropZone* dropZone() const { return mZone; }
    Note* note() const { return mNote; }
    const std::vector<HomePlainButton*>& rows() const { return mRows; }

private:
    void rebuild();

    std::function<void(const QString&)> mOnSearch;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    QAbstractButton* mShowAll = nullptr;
    HomeSideCardSurface* mSurface = nullptr;
    HomeDropZone* mZone = nullptr;
    Note* mNote = nullptr;
    std::vector<HomePlainButton*> mRows;
    std::vector<HomeHandHistories::Upload> mUploads;
    bool mUnreadable = false;
    StoreDate mNow;
    bool mBuilt = false;
};

} // namespace corvane
