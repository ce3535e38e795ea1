#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/HandRail.h"
#include "Corvane/hands/SpotPlayedHand.h"

#include <cstdint>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace corvane {

class AppSettings;
class HandFeltV4View;
class HandRailView;
class PlayedHandStore;
class SpotSession;
class Theme;

// The open spot's played hand large over the whole window: a dimmed backdrop that takes every
// click, and a card with the hand's title, the felt at its large size and a rail of its own,
// which has the keyboard focus from the start. Crossing into another street moves the spot's
// replay cursor, as the Hand block's table does. "×" or Escape closes it, and so does a spot
// that was never written or has no played hand; every close comes on the next turn of the
// event loop, since closing deletes the overlay.
class HandTableOverlay final : public QWidget {
    Q_OBJECT

public:
    inline static const QString title = QStringLiteral("Hand Table");

    HandTableOverlay(SpotSession& session, std::function<void()> onClose, PlayedHandStore& store, const Theme& theme,
                     const AppSettings& settings, QWidget* parent = nullptr);
    ~HandTableOverlay() override;

    SpotSession* session() const { return mSession; }
    QAbstractButton* closeButton() const { return mClose; }
    // The card in the middle that holds the table.
    QWidget* card() const { return mCard; }
    HandFeltV4View* felt() const { return mFelt; }
    HandRailView* railView() const { return mRailView; }
    const HandRailPosition& rail() const { return mRail; }
    // The card's width: the large felt's and its margins.
    static double cardWidth(double ws);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void seed();
    void showContent(const HandBlockContent& content);
    void railMoved(std::int64_t from, std::int64_t to);
    void close();
    void place();
    void applyScale();

    QPointer<SpotSession> mSession;
    std::function<void()> mOnClose;
    PlayedHandStore& mStore;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;
    SpotPlayedHand mPlayedHand;
    HandRailPosition mRail;
    std::optional<HandBlockContent> mShown;
    bool mClosing = false;
    QWidget* mCard = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mSubtitle = nullptr;
    QAbstractButton* mClose = nullptr;
    HandFeltV4View* mFelt = nullptr;
    HandRailView* mRailView = nullptr;
    QBoxLayout* mRailRow = nullptr;
};

} // namespace corvane
