#pragma once

#include <QString>

namespace corvane {

// What a toast says: "✓" and what just happened, or a plain notice. Models hand it to the
// window's toast host.
struct ToastSpec {
    QString message;
    bool happened = false; // leads the message with a check mark

    bool operator==(const ToastSpec&) const = default;
};

} // namespace corvane
