/*
 * Exercises the popover that gives a player a label, from opening through typing to what the store
 * then holds. Two rows share one optional state: clickSecondRow() writes the second row's key into
 * it and syncs both rows, and the row whose key matches opens. Return saves the draft, while
 * Escape or a click outside drops it, and each of these empties the state again. Tests let events
 * settle after every such step before they look at the result. The last test saves pictures of the
 * open popover in both themes and at two scales.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace aliasrenamepopovertest {

// The first two strings are the ones stored() looks the label up by; the third is the position
// that the note names.
const HandBlockDisplay::AliasRenameTarget fishOnTheButton{"4711", "fish77", "BTN"};

// A window with two rows' player labels that share one popover state, the way the Hand block
// keeps them.
class PopoverWindow : public QWidget {
public:
    explicit PopoverWindow(const Theme& theme) : mTheme(theme)
    {
        resize(520, 360);
        QPalette palette;
        palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(theme.appearance()));
        setPalette(palette);
        first = new QLabel(u"SB"_s, this);
        first->setGeometry(40, 40, 60, 20);
        second = new QLabel(u"BTN"_s, this);
        second->setGeometry(40, 80, 60, 20);
    }

    QLabel* first = nullptr;
    QLabel* second = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::workspaceBackground.resolve(mTheme.appearance()));
    }

private:
    // Held by reference and read on every paint, so the theme has to outlive the window.
    const Theme& mTheme;
};

class AliasRenamePopoverTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        open(1.0, ThemeMode::light);
    }
    // Members are destroyed in reverse order, which would take state away before window. Dropping
    // the window here first means the popovers bound to that state are not left without it.
    void TearDown() override
    {
        window.reset();
        test::settle();
        GuiTest::TearDown();
    }

    // Builds a fresh window for a scale and a theme, and can be called again within a test. The
    // old window goes before its theme is replaced, because it refers to that theme. The state is
    // emptied so that the new popovers start closed. Both row pointers are set anew, so a view or
    // editor fetched before this call must not be used after it.
    void open(double scale, ThemeMode mode)
    {
        window.reset();
        state.reset();
        theme = std::make_unique<Theme>(mode);
        window = std::make_unique<PopoverWindow>(*theme);
        (new WorkspaceContext(window.get()))->setScale(scale);
        rowOne = aliasRenamePopover(window->first, u"row1-1"_s, Binding<AliasRenamePopover::State>::of(state), store,
                                    *theme);
        rowTwo = aliasRenamePopover(window->second, u"row1-2"_s, Binding<AliasRenamePopover::State>::of(state), store,
                                    *theme);
        test::activate(*window);
        test::settle();
    }

    // What a click on the second row's player does.
    void clickSecondRow()
    {
        state = AliasRenamePop::State{u"row1-2"_s, fishOnTheButton};
        // The state is a plain optional that tells nobody of a change, so both rows are told to
        // read it again.
        rowOne->sync();
        rowTwo->sync();
        test::settle();
    }

    // Gives null while the second row's popover has no view, so tests assert on it before they
    // type.
    QLineEdit* editor() const
    {
        AliasRenamePopoverView* view = rowTwo->view();
        return view ? qobject_cast<QLineEdit*>(view->field()->editor()) : nullptr;
    }

    // Asks the store and not the popover, so it shows what was really saved; nullopt means the
    // player has no label.
    std::optional<std::string> stored() { return HandBlockDisplay::aliasLabel("4711", "fish77", store); }

    handtest::TestStore store;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<PopoverWindow> window;
    AliasRenamePopover::State state;
    AliasRenamePopover* rowOne = nullptr;
    AliasRenamePopover* rowTwo = nullptr;
};

TEST_F(AliasRenamePopoverTest, OpensOnlyAtTheLabelOfTheStatesKeyWithAnEmptyFocusedField)
{
    clickSecondRow();
    EXPECT_FALSE(rowOne->isShown());
    // The first row shares the state, but its key is row1-1 and not row1-2, so it does not even
    // build a view.
    EXPECT_EQ(rowOne->view(), nullptr);
    ASSERT_TRUE(rowTwo->isShown());
    EXPECT_EQ(rowTwo->anchor()->panel().label(), u"Label this player"_s);
    AliasRenamePopoverView* view = rowTwo->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->target(), fishOnTheButton);
    EXPECT_EQ(view->field()->spec().label, u"Player label"_s);
    EXPECT_EQ(view->field()->spec().prompt, u"Label this player"_s);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), u""_s);
    EXPECT_EQ(editor()->placeholderText(), u"Label this player"_s);
    EXPECT_TRUE(view->field()->hasFieldFocus());

    const AliasRenameNote* note = view->note();
    EXPECT_EQ(note->text(), u"Sticks to BTN across the session. Searchable from Home. Position stays visible."_s);
    // The note marks out where the position stands in its text; the marked range has to cover
    // exactly BTN.
    EXPECT_EQ(note->text().mid(note->positionStart(), note->positionLength()), u"BTN"_s);
    EXPECT_EQ(note->accessibleName(), note->text());
    // The popover hangs under its label.
    const QRect card = rowTwo->anchor()->panel().card()->geometry();
    EXPECT_GT(card.top(), window->second->geometry().bottom());
}

TEST_F(AliasRenamePopoverTest, ReturnStoresTheLabelAndTheNextOpeningShowsIt)
{
    clickSecondRow();
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), u"reg"_s);
    QTest::keyClick(editor(), Qt::Key_Return);
    test::settle();
    // One Return makes one save, and its reason tells setting a label from removing one.
    EXPECT_EQ(store.persistReasons, (std::vector<std::string>{"set player alias"}));
    EXPECT_EQ(stored(), "reg");
    EXPECT_EQ(state, std::nullopt);
    EXPECT_FALSE(rowTwo->isShown());

    clickSecondRow();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), u"reg"_s);
    // The same label again: closed without a second save.
    QTest::keyClick(editor(), Qt::Key_Return);
    test::settle();
    EXPECT_EQ(store.persistReasons.size(), 1u);
    EXPECT_FALSE(rowTwo->isShown());

    // Only spaces: the label goes.
    clickSecondRow();
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    QTest::keyClicks(editor(), u"   "_s);
    QTest::keyClick(editor(), Qt::Key_Return);
    test::settle();
    // A blank draft over a stored label counts as a removal with its own reason, and the lookup
    // then finds nothing rather than an empty string.
    EXPECT_EQ(store.persistReasons.back(), "remove player alias");
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(AliasRenamePopoverTest, EscapeOrAClickOutsideDropsTheDraft)
{
    PlayerAliases::setPlayerAlias("reg", "fish77", "4711", store);
    // Counted after the label is seeded, so that only saves made by the popover could change it.
    const std::size_t saves = store.persistReasons.size();
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // The lambdas call editor() when they run, since no editor is open while this table is built.
    // The point (480, 20) lies inside the 520 by 360 window but away from both labels.
    const Case cases[] = {
        {"Escape", [this] { QTest::keyClick(editor(), Qt::Key_Escape); }},
        {"a click outside", [this] { QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(480, 20)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickSecondRow();
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), u" fish"_s);
        c.close();
        test::settle();
        EXPECT_EQ(state, std::nullopt);
        EXPECT_FALSE(rowTwo->isShown());
        EXPECT_EQ(store.persistReasons.size(), saves);
        EXPECT_EQ(stored(), "reg");

        // Opening again has to show the stored label; a draft that had survived the closing would
        // show up here.
        clickSecondRow();
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), u"reg"_s);
        // Closes the popover by hand through the state, so the next case starts from a closed one.
        state.reset();
        rowTwo->sync();
        test::settle();
    }
}

TEST_F(AliasRenamePopoverTest, TheFieldAndTheNoteFollowTheWorkspaceScale)
{
    struct Case {
        double scale;
        int field;
        int wrap;
    };
    // Both widths grow with the scale: 150 × 1.5 = 225 for the field and 180 × 1.5 = 270 for the
    // note.
    const Case cases[] = {{1.0, 150, 180}, {1.5, 225, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // The window is rebuilt for each scale, so view has to be fetched again after it.
        open(c.scale, ThemeMode::light);
        clickSecondRow();
        AliasRenamePopoverView* view = rowTwo->view();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->field()->width(), c.field);
        // The note runs longer than one line: it wraps at its widest width and grows down.
        const AliasRenameNote* note = view->note();
        EXPECT_EQ(note->width(), c.wrap);
        EXPECT_GT(note->lineCount(note->width()), 1);
        // The height must be the one for the wrapped width, or the last lines of the note would be
        // cut off.
        EXPECT_EQ(note->height(), note->heightForWidth(note->width()));
        EXPECT_GE(note->y(), view->field()->geometry().bottom());
    }
}

TEST_F(AliasRenamePopoverTest, ALongLabelKeepsItsFirstFortyCharacters)
{
    clickSecondRow();
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QString(60, u'x'));
    QTest::keyClick(editor(), Qt::Key_Return);
    test::settle();
    // Sixty characters were typed and the store holds the first forty; the cut does not refuse the
    // label.
    EXPECT_EQ(stored(), std::string(40, 'x'));

    // Characters as the user sees them: an accented letter of two code points counts once.
    struct Case {
        QString text;
        QString kept;
    };
    // An e followed by a combining acute accent. Forty-five of them are 90 UTF-16 units and the
    // cut keeps 40 letters, which is 80 units; counting units would have kept only 20 letters.
    const QString accented = u"e\u0301"_s;
    const Case cases[] = {
        {QString(40, u'a'), QString(40, u'a')},
        {QString(41, u'a'), QString(40, u'a')},
        {accented.repeated(45), accented.repeated(40)},
        {u"reg"_s, u"reg"_s},
        {u""_s, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AliasRenamePopoverView::cutLabel(c.text), c.kept) << c.text.toStdString();
}

TEST_F(AliasRenamePopoverTest, Renders)
{
    // Makes four pictures, one for each theme and scale. Only the opening and the saving are
    // checked, so a change in looks does not fail here.
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (double scale : {1.0, 1.5}) {
            const QString name = u"alias-rename-popover-"_s + (mode == ThemeMode::dark ? u"dark"_s : u"light"_s) +
                                 (scale == 1.0 ? u"-1x"_s : u"-1.5x"_s) + u".png"_s;
            SCOPED_TRACE(name.toStdString());
            open(scale, mode);
            clickSecondRow();
            ASSERT_TRUE(rowTwo->isShown());
            // Twice the window's size at a pixel ratio of 2, so the window fills the 1040 by 720
            // pixels and is drawn at double sharpness.
            QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            window->render(&image);
            const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
            ASSERT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(image.save(folder + u'/' + name));
        }
    }
}

} // namespace aliasrenamepopovertest
