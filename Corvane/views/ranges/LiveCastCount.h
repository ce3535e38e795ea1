#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
#include <QString>
// clang-format on

#include "CorvaneCore/base/Signal.h"

#include <functional>

namespace corvane {

class SpotSession;

// Keeps a seat chip's two counts live: the seat's combinations no board or dead card touches
// ("3 combos") and its range's size ("6 combos in range · 0.5% of all hands"). Whenever the
// seat's range, the board or the dead cards change, the content is handed both texts again.
class LiveCastCount final : public QObject {
    Q_OBJECT

public:
    using Content = std::function<void(const QString& liveCount, const QString& sizeSummary)>;

    // slot: 0 is Hero, 1 to 3 the villains. The content is handed the texts at once.
    LiveCastCount(SpotSession& session, int slot, Content content, QObject* parent = nullptr);
    ~LiveCastCount() override;

    int slot() const { return mSlot; }
    const QString& liveCount() const { return mLive; }
    const QString& sizeSummary() const { return mSummary; }

private:
    void update();

    QPointer<SpotSession> mSession;
    int mSlot;
    Content mContent;
    QString mLive;
    QString mSummary;
    Signal<>::Connection mBoardWatch;
};

} // namespace corvane
