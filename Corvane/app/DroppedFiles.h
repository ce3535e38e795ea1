#pragma once

#include <QUrl>

#include <optional>

class QMimeData;

namespace corvane {

// The first dropped URL that names a local file or folder; none otherwise. Every drop target
// that takes files reads its drag through this one test.
std::optional<QUrl> firstFileURLProvider(const QMimeData& data);

} // namespace corvane
