#pragma once

#include "Corvane/hands/HandBlockContent.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"

#include <QObject>

#include <optional>
#include <vector>

namespace corvane {

class PlayedHandSession;
class PlayedHandStore;

// The played-hand reader of one open spot: every view that shows the spot's played hand gets
// its content here. It keeps the content it last built, rebuilds it once per burst of store or
// board changes (on the next turn of the event loop), and announces only a content that
// differs. It holds the open spot and the store weakly: either may go first.
class SpotPlayedHand : public QObject {
    Q_OBJECT

public:
    explicit SpotPlayedHand(QObject* parent = nullptr);

    // The current content for this open spot and store. The first call, and any call naming
    // another spot or store or after one of them has gone, binds the reader and builds at
    // once; later calls build again only when the spot's id differs from the one last seen.
    // Sends no signal.
    std::optional<HandBlockContent> attach(PlayedHandSession& session, PlayedHandStore& store);

    const std::optional<HandBlockContent>& held() const { return mHeld; }

signals:
    // Sent by a deferred read just before a different content replaces the held one.
    void aboutToChange();

private:
    bool isBoundTo(const PlayedHandSession& session, const PlayedHandStore& store) const;
    void bind(PlayedHandSession& session, PlayedHandStore& store);
    std::optional<HandBlockContent> build();
    void queueRead();
    void read();

    std::optional<HandBlockContent> mHeld;
    PlayedHandSession* mSession = nullptr;
    PlayedHandStore* mStore = nullptr;
    std::optional<Uuid> mSpotID;
    // Disconnected once the store, or the open spot, is gone: that is how the reader sees it.
    Signal<>::Connection mStoreWatch;
    Signal<>::Connection mBoardWatch;
    bool mReadIsDue = false;
};

} // namespace corvane
