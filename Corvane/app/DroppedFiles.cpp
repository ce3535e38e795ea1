#include "Corvane/app/DroppedFiles.h"

#include <QMimeData>

namespace corvane {

std::optional<QUrl> firstFileURLProvider(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return url;
    return std::nullopt;
}

} // namespace corvane
