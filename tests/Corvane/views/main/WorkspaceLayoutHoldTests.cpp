#include "Corvane/views/main/WorkspaceLayoutHold.h"

#include <QSizeF>

#include <gtest/gtest.h>

#include <optional>

namespace corvane::workspacelayoutholdtest {

TEST(WorkspaceLayoutHold, HoldsTheLastLayoutOfAHiddenPageForTheLiveResize)
{
    const DrawnLayout laidOut{QSizeF(900, 700), 1.2};
    struct Case {
        const char* name;
        bool hasLayout;
        bool isActive;
        bool inLiveResize;
        std::optional<DrawnLayout> hold;
    };
    const Case cases[] = {
        {"hidden, resizing", true, false, true, laidOut},
        {"in front, resizing", true, true, true, std::nullopt},
        {"hidden, not resizing", true, false, false, std::nullopt},
        {"hidden, resizing, never laid out", false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceLayoutHold hold;
        hold.evaluated(1.2);
        if (c.hasLayout)
            hold.sizeChanged(laidOut.size);
        EXPECT_EQ(hold.hold(c.isActive, c.inLiveResize), c.hold);
    }

    WorkspaceLayoutHold hold;
    hold.sizeChanged(laidOut.size);
    EXPECT_EQ(hold.given(), (DrawnLayout{laidOut.size, 1}));
    hold.evaluated(1.2);
    ASSERT_EQ(hold.hold(false, true), laidOut);
    // The drag goes on: the page is laid out and evaluated again, the hold stays.
    hold.sizeChanged(QSizeF(1000, 760));
    hold.evaluated(1.3);
    EXPECT_EQ(hold.hold(false, true), laidOut);
    EXPECT_EQ(hold.given(), (DrawnLayout{QSizeF(1000, 760), 1.3}));
    // The resize ends: nothing is held, and the next one holds the newest layout.
    EXPECT_EQ(hold.hold(false, false), std::nullopt);
    EXPECT_EQ(hold.hold(false, true), (DrawnLayout{QSizeF(1000, 760), 1.3}));
}

} // namespace corvane::workspacelayoutholdtest
