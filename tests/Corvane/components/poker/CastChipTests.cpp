/*
 * Checks a chip that stands for one player's range, with a dot, a caption, a combo count and an
 * optional cross, along with the dashed button that adds another villain. The tests hand it a Spec
 * and callbacks, then click, press keys or send events and compare counters. Whether the chip
 * shows as being edited comes from its Spec and not from clicks, so setSpec is what changes it.
 * The last test draws the chips into image files without comparing them to anything.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/CastChip.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace castchiptest {

NamedColor castLightDark(std::uint32_t light, std::uint32_t dark, double alpha = 1)
{
    return {{light, alpha}, {dark, alpha}};
}

// Chips in a window with a workspace context, counting what their actions were asked.
class CastChipTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
    }
    void TearDown() override
    {
        // Destroyed before the base is torn down, the reverse of SetUp, so the chips in the window
        // do not outlive what GuiTest set up. context must not be used after this.
        window.reset();
        GuiTest::TearDown();
    }

    CastChip::Spec villain(bool canRemove)
    {
        // The fields are positional: player, role, count, count help, whether the seat is being
        // edited, and whether it has a cross. The two flags at the end are easy to swap.
        return {CastChip::Player::villain2,
                u"Villain 2 · btn"_s,
                u"24 combos"_s,
                u"24 combos in range · 1.8%"_s,
                false,
                canRemove};
    }

    // withRemove governs the callback and the spec's canRemove governs the cross, so a test can
    // have a cross with nothing behind it.
    CastChip* make(const CastChip::Spec& spec, bool withRemove = true)
    {
        auto* chip = new CastChip(
            spec, [this] { ++selected; }, withRemove ? std::function<void()>([this] { ++removed; }) : nullptr,
            [](QMenu& menu) { menu.addAction(u"Make hero"_s); }, theme, window.get());
        chip->adjustSize();
        window->resize(chip->size() + QSize(20, 20));
        window->show();
        // An ASSERT would not compile here, because it returns nothing and this method returns a
        // pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return chip;
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    int selected = 0;
    int removed = 0;
};

TEST(CastChipLook, FillsAndOutlinesTheSeatBeingEdited)
{
    struct Case {
        CastChip::Player player;
        bool active;
        NamedColor fill;
        NamedColor border;
    };
    // The idle hero and the idle villain share one look. An active villain uses its seat color
    // twice, at 0.12 for the fill and in full for the border, while the active hero has an opaque
    // fill of its own.
    const std::vector<Case> cases{
        {CastChip::Player::hero, false, castLightDark(0xFFFFFF, 0x232A31), castLightDark(0xD7DCE2, 0x2F3841)},
        {CastChip::Player::villain3, false, castLightDark(0xFFFFFF, 0x232A31), castLightDark(0xD7DCE2, 0x2F3841)},
        {CastChip::Player::hero, true, castLightDark(0xE1EBE8, 0x22332F), castLightDark(0x497169, 0x6A9E93)},
        {CastChip::Player::villain1, true, castLightDark(0x3E7BD6, 0x5B95E6, 0.12), castLightDark(0x3E7BD6, 0x5B95E6)},
        {CastChip::Player::villain2, true, castLightDark(0x8A63D2, 0xA585E8, 0.12), castLightDark(0x8A63D2, 0xA585E8)},
        {CastChip::Player::villain3, true, castLightDark(0x2E9A6A, 0x4DB886, 0.12), castLightDark(0x2E9A6A, 0x4DB886)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.player) * 2 + c.active);
        EXPECT_EQ(CastChip::look({c.player, u"x"_s, {}, {}, c.active, false}), (CastChip::Look{c.fill, c.border}));
    }
    EXPECT_EQ(CastChip::seatColor(CastChip::Player::villain2), castLightDark(0x8A63D2, 0xA585E8));
    EXPECT_EQ(CastChip::player(3), CastChip::Player::villain3);
    // Seats run from 0 to 3; a number past either end gives no player.
    EXPECT_FALSE(CastChip::player(4));
    EXPECT_FALSE(CastChip::player(-1));
}

TEST_F(CastChipTest, LaysOutDotTextAndCrossAtTheScale)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        CastChip* plain = make(villain(false));
        CastChip* removable = make(villain(true));
        // Padding, the caption's line, one point, the size line's, padding.
        const int height = int(std::ceil(10 * ws + 12 * ws + 1 + 14 * ws));
        // At scale 1 this is 10 + 12 + 1 + 14 = 37, and at 1.5 it is 15 + 18 + 1 + 21 = 55; the
        // one point between the lines does not scale.
        EXPECT_EQ(plain->sizeHint().height(), height);
        EXPECT_EQ(plain->dotRect(), QRectF(11 * ws, (plain->sizeHint().height() - 8 * ws) / 2, 8 * ws, 8 * ws));
        // The padding of 11, the dot of 8 and a gap of 8 put the text at 27.
        EXPECT_DOUBLE_EQ(plain->countRect().left(), 27 * ws);
        EXPECT_DOUBLE_EQ(plain->countRect().top(), 5 * ws + 12 * ws + 1);
        EXPECT_FALSE(plain->removeButton());
        // The text column ends the chip, then the padding.
        EXPECT_NEAR(plain->sizeHint().width(), plain->countRect().right() + 11 * ws, 1);

        ASSERT_TRUE(removable->removeButton());
        const QRect cross = removable->removeButton()->geometry();
        EXPECT_NEAR(cross.left(), removable->countRect().right() + 8 * ws, 1);
        // QRect::right is the last pixel inside the rectangle, one less than left plus width, so 1
        // more is taken off to get the true gap.
        EXPECT_NEAR(removable->width() - cross.right() - 1, 11 * ws, 1);
        EXPECT_EQ(removable->removeButton()->toolTip().contains(u"Remove villain"_s), true);
        EXPECT_EQ(removable->removeButton()->accessibleName(), u"Remove villain"_s);
        delete plain;
        delete removable;
    }
}

TEST_F(CastChipTest, TheCrossRemovesAndAnyOtherClickSelects)
{
    CastChip* chip = make(villain(true));
    // The padding's corner, the dot, the size line.
    for (const QPoint point : {QPoint(2, 2), chip->dotRect().center().toPoint(), chip->countRect().center().toPoint()})
        QTest::mouseClick(chip, Qt::LeftButton, {}, point);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(removed, 0);

    QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
    // The count of selections must stay at 3: the cross takes the click and does not pass it on to
    // the chip beneath.
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(removed, 1);
    // The chip shows what its caller decides, not the click.
    EXPECT_FALSE(chip->isChecked());
    // Every field is repeated except the last two, so the seat becomes active and loses its cross
    // in one change. Ask for removeButton again after this instead of keeping an earlier pointer.
    chip->setSpec({chip->spec().player, chip->spec().role, chip->spec().count, chip->spec().countHelp, true, false});
    EXPECT_TRUE(chip->isChecked());
    EXPECT_FALSE(chip->removeButton());
}

TEST_F(CastChipTest, ARightClickOpensTheSeatMenuWithoutSelecting)
{
    CastChip* chip = make(villain(true));
    // The press a window turns into a context-menu event, which QTest does not send.
    const QPoint at = chip->dotRect().center().toPoint();
    QTest::mouseClick(chip, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, chip->mapToGlobal(at));
    QApplication::sendEvent(chip, &event);
    const QList<QMenu*> menus = chip->findChildren<QMenu*>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_TRUE(menus[0]->isVisible());
    ASSERT_EQ(menus[0]->actions().size(), 1);
    EXPECT_EQ(menus[0]->actions()[0]->text(), u"Make hero"_s);
    EXPECT_EQ(selected, 0);
    menus[0]->close();
}

TEST_F(CastChipTest, SpaceSelectsTheFocusedChip)
{
    CastChip* chip = make(villain(false));
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    EXPECT_EQ(selected, 1);
}

TEST_F(CastChipTest, ACrossWithoutARemovalDoesNothing)
{
    CastChip* chip = make(villain(true), false);
    ASSERT_TRUE(chip->removeButton());
    // The cross is there without a callback, so the click has to end at the button: the empty
    // function is not called and no selection follows.
    QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(selected, 0);
}

TEST_F(CastChipTest, TellsTheSizeOverItsLineAndTheEditElsewhere)
{
    CastChip* chip = make(villain(false));
    EXPECT_EQ(chip->toolTipAt(chip->countRect().center()), u"24 combos in range · 1.8%"_s);
    EXPECT_EQ(chip->toolTipAt(chip->dotRect().center()), u"Edit this range on the grid"_s);
    // A screen reader reads a button by the seat's label, its size and whether it is being edited.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(chip);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_EQ(reader->text(QAccessible::Name), u"Villain 2 · btn"_s);
    EXPECT_EQ(reader->text(QAccessible::Description), u"24 combos"_s);
    EXPECT_FALSE(reader->state().checked);
    chip->setSpec({chip->spec().player, chip->spec().role, chip->spec().count, chip->spec().countHelp, true, false});
    // The reader was fetched before the change, so it has to read the chip's present state.
    EXPECT_TRUE(reader->state().checked);

    std::unique_ptr<QMenu> menu(chip->makeMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), u"Make hero"_s);
    EXPECT_TRUE(menu->toolTipsVisible());
}

TEST_F(CastChipTest, TheAddButtonIsADashedChipThatAdds)
{
    int added = 0;
    for (const double ws : {1.0, 1.5}) {
        context->setScale(ws);
        auto* add = new CastChip::AddVillain(
            u"Add a villain range (up to 3)"_s, [&added] { ++added; }, theme, window.get());
        add->adjustSize();
        window->show();
        EXPECT_EQ(add->text(), u"＋ Villain"_s);
        // Drawn with a plus the fonts have.
        EXPECT_TRUE(add->label() == add->text() || add->label() == u"+ Villain"_s);
        EXPECT_TRUE(TypeStyle::undrawnCharacters(TypeStyle::caption.font(ws), add->label()).isEmpty());
        // This gives 26 at scale 1 and 39 at 1.5, with no fixed point as in the chip, since there
        // is a single line of text.
        EXPECT_EQ(add->sizeHint().height(), int(std::ceil(12 * ws + 14 * ws)));
        const double text = QFontMetricsF(TypeStyle::caption.font(ws)).horizontalAdvance(add->label());
        EXPECT_NEAR(add->sizeHint().width(), 22 * ws + text, 1);
        EXPECT_TRUE(add->toolTip().contains(u"Add a villain range (up to 3)"_s));
        // The corner is away from the label, so the click shows that the padding reacts too.
        QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(1, 1));
        delete add;
    }
    EXPECT_EQ(added, 2);
}

// Every state of the chip and the add button, in both appearances at both scales.
TEST_F(CastChipTest, RendersEveryState)
{
    // The build has to define this macro as a string literal.
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            std::vector<QWidget*> pieces;
            for (const bool active : {false, true})
                for (int seat = 0; seat < 4; ++seat)
                    pieces.push_back(new CastChip({*CastChip::player(seat),
                                                   seat ? u"Villain %1"_s.arg(seat) : u"Hero · bb"_s,
                                                   u"%1 combos"_s.arg(seat * 100 + 6),
                                                   {},
                                                   active,
                                                   seat == 2},
                                                  {}, {}, {}, theme, window.get()));
            pieces.push_back(new CastChip::AddVillain(u"Add"_s, {}, theme, window.get()));
            const int gap = int(8 * ws);
            int x = gap;
            int y = gap;
            int rowHeight = 0;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                QWidget* piece = pieces[i];
                piece->adjustSize();
                // Pieces 0 to 3 are the idle seats, 4 to 7 the active ones and 8 the add button,
                // so a new row starts at 4 and at 8.
                if (i == 4 || i == 8) {
                    x = gap;
                    y += rowHeight + gap;
                }
                piece->move(x, y);
                piece->show();
                x += piece->width() + gap;
                rowHeight = std::max(rowHeight, piece->height());
            }
            window->resize(int(560 * ws), y + rowHeight + gap);
            window->show();
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            // Rendering with DrawChildren alone leaves out the window's background, so the image
            // is filled with the theme's color first. A new QImage holds uninitialised pixels,
            // which would otherwise show around the chips.
            image.fill(Palette::windowBackground.resolve(theme.appearance()));
            window->render(&image, {}, {}, QWidget::DrawChildren);
            // The scale is part of the name, as in cast-chips-light-1x.png and
            // cast-chips-dark-1.5x.png, so the passes do not overwrite one another.
            EXPECT_TRUE(image.save(
                folder.filePath(u"cast-chips-%1-%2x.png"_s.arg(QString::fromLatin1(name), QString::number(ws)))));
            // The pieces sit in the shared window and would show up in the next picture too.
            for (QWidget* piece : pieces)
                delete piece;
        }
    }
}

} // namespace castchiptest
