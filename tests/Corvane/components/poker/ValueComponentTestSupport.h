#pragma once

#include "Corvane/components/design/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace corvane::test {

// A named colour's light and dark values as 0xRRGGBB, for comparing with the written tokens.
inline std::pair<std::uint32_t, std::uint32_t> hexes(const NamedColor& color)
{
    return {color.light.rgb, color.dark.rgb};
}

// Counts the paint events its widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

    int count() const { return mCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mCount;
        return QObject::eventFilter(watched, event);
    }

private:
    int mCount = 0;
};

// The paint events that follow a change of a shown widget, once the event loop settles.
template<typename Change>
int paintsAfter(QWidget& widget, Change&& change)
{
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QApplication::processEvents();
    PaintCounter counter(widget);
    std::forward<Change>(change)();
    QApplication::processEvents();
    return counter.count();
}

} // namespace corvane::test
