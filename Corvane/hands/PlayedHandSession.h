#pragma once

#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"

#include <optional>

namespace corvane {

// What the played-hand reader and the replay cursor reset read of an open spot: the id of its
// stored spot and the changes of its board slots. The open spot implements it.
class PlayedHandSession {
public:
    virtual ~PlayedHandSession() = default;

    // The stored spot's id; none until the spot's first write.
    virtual std::optional<Uuid> spotID() const = 0;

    // Fired after every change of the spot's board slots. It lives exactly as long as the open
    // spot, so a connection to it also tells whether the spot is still open.
    Signal<>& boardSlotsChanged() { return mBoardSlotsChanged; }
    void announceBoardSlotsChange() { mBoardSlotsChanged(); }

private:
    Signal<> mBoardSlotsChanged;
};

} // namespace corvane
