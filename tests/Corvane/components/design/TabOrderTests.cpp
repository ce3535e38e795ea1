/*
 * Places buttons at chosen rectangles in a part and checks the order in which TabOrder::stops
 * returns them: by rows from the top, and from left to right within a row. A second table adds
 * stops of zero width or height, which must be left out without keeping the search for rows from
 * ending.
 */
#include "Corvane/components/design/TabOrder.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/HangGuard.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;

namespace {

class TabOrderTest : public GuiTest {};

struct Placement {
    const char* name;
    QRect geometry;
};

// A shown part holding one push button per placement, in the order given.
std::vector<QWidget*> placeButtons(QWidget& part, const std::vector<Placement>& placements)
{
    // The part owns the buttons, so these pointers last as long as it does.
    std::vector<QWidget*> buttons;
    for (const Placement& placement : placements) {
        auto* button = new QPushButton(QString::fromLatin1(placement.name), &part);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setGeometry(placement.geometry);
        buttons.push_back(button);
    }
    return buttons;
}

// The cast is unchecked: the widgets passed in must be push buttons, as they are when placeButtons
// filled the part.
std::vector<std::string> names(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> found;
    for (const QWidget* widget : widgets)
        found.push_back(static_cast<const QPushButton*>(widget)->text().toStdString());
    return found;
}

} // namespace

TEST_F(TabOrderTest, StopsGoRowByRowFromTheTopAndEachRowFromTheLeft)
{
    QWidget part;
    part.resize(300, 200);
    // The creation order differs from the expected one. "right" starts 2 px lower than "left" but
    // overlaps it vertically, so both belong to one row and their x decides.
    placeButtons(part, {{"below", QRect(10, 60, 80, 20)},
                        {"right", QRect(120, 12, 80, 20)},
                        {"left", QRect(10, 10, 80, 20)},
                        {"far below", QRect(200, 120, 80, 20)}});
    part.show();
    EXPECT_EQ(names(TabOrder::stops({&part})), (std::vector<std::string>{"left", "right", "below", "far below"}));
}

TEST_F(TabOrderTest, AStopWithNoAreaIsLeftOutAndTheRowsStillComeToAnEnd)
{
    // A layout and the names expected from it, without the stops that have no area.
    struct Case {
        const char* what;
        std::vector<Placement> placements;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {"0 px high at the part's top",
         {{"flat", QRect(0, 0, 200, 0)}, {"first", QRect(10, 10, 80, 20)}, {"second", QRect(10, 40, 80, 20)}},
         {"first", "second"}},
        {"0 px high beside a row",
         {{"first", QRect(10, 10, 80, 20)}, {"flat", QRect(100, 10, 80, 0)}, {"second", QRect(10, 40, 80, 20)}},
         {"first", "second"}},
        {"0 px wide", {{"thin", QRect(0, 0, 0, 30)}, {"first", QRect(10, 10, 80, 20)}}, {"first"}},
        {"only stops with no area", {{"flat", QRect(0, 0, 50, 0)}, {"thin", QRect(0, 20, 0, 20)}}, {}},
        {"1 px high at the top", {{"line", QRect(0, 0, 200, 1)}, {"first", QRect(10, 10, 80, 20)}}, {"line", "first"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QWidget part;
        part.resize(300, 200);
        placeButtons(part, test.placements);
        part.show();
        // Started just before the call, so that it covers the search itself. The loop variable is
        // called test too, but a name before :: is looked up among namespaces and types, so the
        // namespace is still found.
        const test::HangGuard guard(std::string("TabOrder::stops with a stop ") + test.what);
        EXPECT_EQ(names(TabOrder::stops({&part})), test.order);
    }
}
