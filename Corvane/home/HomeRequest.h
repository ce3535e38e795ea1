#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QObject>

#include <optional>
#include <variant>

namespace corvane {

// The one request the quick switcher leaves for Home: show a folder, or search for a text. A
// newer request replaces one Home has not taken; Home takes it each time it is shown, and a
// page on screen already takes it when it is posted. GUI thread only.
class HomeRequest final : public QObject {
    Q_OBJECT

public:
    struct Folder {
        Uuid id;
        bool operator==(const Folder&) const = default;
    };
    struct Search {
        QString text;
        bool operator==(const Search&) const = default;
    };
    using Request = std::variant<Folder, Search>;

    static HomeRequest& shared();

    const std::optional<Request>& pending() const { return mPending; }
    void post(Request request);
    // The request, which is gone from the mailbox afterwards.
    std::optional<Request> take();

signals:
    void posted();

private:
    std::optional<Request> mPending;
};

} // namespace corvane
