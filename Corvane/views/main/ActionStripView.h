#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractButton>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/AliasRenamePop.h"
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/HandBlockDisplay.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace corvane {

class AliasRenamePopover;
class PlayedHandStore;

// One action of the strip: the player's position, the stack behind and the action on its own
// tag, on a rounded pill. A press on the position asks to rename the player, anywhere else to
// move the replay cursor to the action.
class ActionStripPill final : public QAbstractButton {
    Q_OBJECT

public:
    ActionStripPill(HandBlockDisplay::StripPill pill, QString key, const Theme& theme, QWidget* parent = nullptr);

    const HandBlockDisplay::StripPill& pill() const { return mPill; }
    const QString& key() const { return mKey; }
    void setLook(bool current, bool dimmed);
    bool isCurrent() const { return mCurrent; }
    bool isDimmed() const { return mDimmed; }
    // The position text's rectangle, which takes its own clicks.
    QRectF positionRect() const;
    double actAreaHeight() const;

    QSize sizeHint() const override;

signals:
    void positionClicked();
    void pillClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Metrics {
        double positionWidth;
        double stackWidth;
        double actWidth;
        double height;
    };
    Metrics metrics() const;

    HandBlockDisplay::StripPill mPill;
    QString mKey;
    ControlEnvironment mEnv;
    bool mCurrent = false;
    bool mDimmed = false;
};

// The played hand as one line of action pills under the Hand header, a street mark before each
// street's pills: the pill at the replay cursor is current and the ones before it are dimmed.
// Drawn only while the preference is on and the spot has a played hand, not for a hand being
// entered by hand whose entry is open or that has no street yet; otherwise it takes no height.
class ActionStripView final : public QWidget {
    Q_OBJECT

public:
    // The replay cursor to the action at the flat index.
    using MoveCursor = std::function<void(std::optional<std::int64_t> action)>;

    // The strip's elements and the one at the replay cursor.
    struct Strip {
        std::vector<HandBlockDisplay::StripElement> elements;
        std::optional<std::size_t> current;

        bool operator==(const Strip&) const = default;
    };

    static const QString shownKey;

    // Labels given in the alias popover are stored in the store.
    ActionStripView(const Theme& theme, PlayedHandStore& store, MoveCursor moveCursor, QWidget* parent = nullptr);

    static bool isDrawn(const std::optional<HandBlockContent>& content, bool shown, bool entryOpen);
    // Rebuilds the elements only when the strip they make differs.
    void setContent(const std::optional<HandBlockContent>& content, bool shown, bool entryOpen);

    const Strip& strip() const { return mStrip; }
    std::vector<ActionStripPill*> pills() const;
    // The open alias popover's state; none while it is closed.
    const std::optional<AliasRenamePop::State>& renamePop() const { return mRenamePop; }
    void closeRenamePop();
    // The popover of the pill with the key; null for a pill whose player cannot be labelled.
    AliasRenamePopover* renamePopover(const QString& key) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    void syncRenamePopovers();
    double freeBelow() const;

    ControlEnvironment mEnv;
    MoveCursor mMoveCursor;
    bool mDrawn = false;
    std::optional<Strip> mBuiltFor;
    Strip mStrip;
    PlayedHandStore& mStore;
    std::optional<AliasRenamePop::State> mRenamePop;
    std::vector<AliasRenamePopover*> mRenamePopovers;
    QScrollArea* mScroll = nullptr;
    QWidget* mRow = nullptr;
    QHBoxLayout* mRowLayout = nullptr;
};

} // namespace corvane
