#pragma once

#include "Corvane/views/gallery/ComponentGalleryView.h"

#include <QScrollBar>
#include <QTest>

namespace gallerytest {

// Scrolls the gallery from top to bottom, page by page, until a pass makes no more stages: the
// page grows as stages come, so one pass may not reach the end.
inline void scrollThroughGallery(corvane::ComponentGalleryView& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    for (int pass = 0, before = -1; pass < 5 && view.stagesMade() != before; ++pass) {
        before = view.stagesMade();
        for (int value = 0; value <= bar->maximum() + bar->pageStep(); value += bar->pageStep()) {
            bar->setValue(value);
            QTest::qWait(5);
        }
    }
}

} // namespace gallerytest
