/*
 * Drives the bullet notes editor with key events and checks the text it writes to its binding, its
 * undo steps, the hanging indent of wrapped bullets, the heights it reports, its scaling and its
 * focus keys. A fixture test calls make() first, usually start() to load a text and place the
 * cursor, and then sends keys. The bound string is text, so each edit can be read there as well as
 * in the editor. Heights collect in reported, but only once settle() has run the event loop. The
 * rule for what counts as a bullet is tested without an editor.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace bulletnoteseditortest {

using Bullet = BulletNotesEditor::Bullet;

// A key as typed, with its modifiers.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

const Key returnKey{Qt::Key_Return};
const Key tabKey{Qt::Key_Tab};
// Qt delivers Shift+Tab as a key of its own, with the Shift modifier still set.
const Key backtabKey{Qt::Key_Backtab, Qt::ShiftModifier};

// An editor over a text of the test's own, in a window whose workspace scale the test sets;
// the heights it reports are kept in order.
class BulletNotesEditorTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(320, 400);
    }
    void TearDown() override
    {
        // The editor goes with the window while text and reported still exist, since it writes to
        // both through its binding and its height function.
        window.reset();
        GuiTest::TearDown();
    }

    // Without reportsHeights the editor gets an empty function. The final settle() lets the first
    // height arrive, so reported already has an entry when this returns.
    BulletNotesEditor& make(bool reportsHeights = true)
    {
        std::function<void(double)> report;
        if (reportsHeights)
            report = [this](double height) { reported.push_back(height); };
        editor = new BulletNotesEditor(Binding<QString>::of(text), report, theme, window.get());
        editor->setGeometry(0, 0, 300, 300);
        window->show();
        editor->setFocus();
        settle();
        return *editor;
    }

    // Shows a text from outside with the cursor at a position (the end when none), or with the
    // characters up to selectTo selected.
    void start(const QString& shown, std::optional<int> cursor = std::nullopt, std::optional<int> selectTo = {})
    {
        text = shown;
        // The string was changed behind the editor's back, so it has to be told to read it again.
        // The undo tests also count on the history being empty after this.
        editor->refresh();
        QTextCursor at = editor->textCursor();
        at.setPosition(cursor.value_or(int(shown.size())));
        // Keeping the anchor selects from the first position to selectTo and leaves the cursor at
        // selectTo.
        if (selectTo)
            at.setPosition(*selectTo, QTextCursor::KeepAnchor);
        editor->setTextCursor(at);
    }

    void press(const Key& key) { QTest::keyClick(editor, key.key, key.modifiers); }
    void undo() { QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier); }

    static void settle()
    {
        // Handling one event can post another, so a single turn might not be enough to bring a
        // height through.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    // The logical pixel size of the editor's font.
    double fontPixels() const
    {
        // A point is 1/72 of an inch: at 96 dots per inch, 8.25 points are 8.25 * 96 / 72 = 11
        // pixels.
        return editor->font().pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72;
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    BulletNotesEditor* editor = nullptr;
    QString text;
    std::vector<double> reported;
};

TEST(BulletNotesEditorBulletLine, ReadsUpToSixSpacesAndADashFollowedBySpaceOrNothing)
{
    // The first value of a bullet is its indent in spaces; the second is true when nothing but
    // white space follows the dash. No value means a plain line.
    struct Case {
        const char* line;
        std::optional<Bullet> bullet;
    };
    // The limits sit side by side here: six spaces still make a bullet and seven do not, and a tab
    // on either side of the dash rules it out, though one after the dash and its space is merely
    // blank content.
    const std::vector<Case> cases{
        {"- milk", Bullet{0, false}},
        {"  - milk", Bullet{2, false}},
        {"      -", Bullet{6, true}},
        {"-", Bullet{0, true}},
        {"  - ", Bullet{2, true}},
        {"- \t ", Bullet{0, true}},
        {"-  and eggs", Bullet{0, false}},
        {"       - milk", std::nullopt},
        {"-milk", std::nullopt},
        {"--", std::nullopt},
        {"*", std::nullopt},
        {"* milk", std::nullopt},
        {"\t- milk", std::nullopt},
        {"-\tmilk", std::nullopt},
        {"milk - eggs", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BulletNotesEditor::bulletLine(QString::fromUtf8(c.line)), c.bullet) << '"' << c.line << '"';
}

// Each command key is one edit of its own: the binding holds every state, and Ctrl+Z walks
// back through them one key at a time to the text shown at the start.
TEST_F(BulletNotesEditorTest, ReturnTabAndShiftTabEditBulletsEachAsOneUndoStep)
{
    // Without a cursor the case starts at the end of the text. Without an expectedCursor the final
    // position is not checked.
    struct Case {
        const char* name;
        QString start;
        std::optional<int> cursor;
        std::optional<int> selectTo;
        std::vector<Key> keys;
        QString expected;
        std::optional<int> expectedCursor;
    };
    // Positions count characters from the start of the text, line breaks included. Return after "-
    // milk" adds a break, a dash and a space to six characters, so the cursor ends at 9. Five
    // spaces plus two make seven, which is no longer a bullet, so the next Tab inserts a tab
    // character and the cursor ends at 7 + 6 + 1 = 14.
    const std::vector<Case> cases{
        {"Return continues a bullet", u"- milk"_s, {}, {}, {returnKey}, u"- milk\n- "_s, 9},
        {"the new bullet keeps the indent", u"    - milk"_s, {}, {}, {returnKey}, u"    - milk\n    - "_s, 17},
        {"Return on an empty bullet empties the line", u"- milk\n  - "_s, {}, {}, {returnKey}, u"- milk\n"_s, 7},
        {"a bare dash is an empty bullet", u"  -"_s, {}, {}, {returnKey}, QString(), 0},
        {"a second Return is a plain line break", u"- milk\n- "_s, {}, {}, {returnKey, returnKey}, u"- milk\n\n"_s, 8},
        {"the rest of the line moves onto the new bullet",
         u"- milk and eggs"_s,
         6,
         {},
         {returnKey},
         u"- milk\n-  and eggs"_s,
         9},
        {"Return on a plain line", u"milk"_s, {}, {}, {returnKey}, u"milk\n"_s, 5},
        {"Tab indents by two spaces up to six",
         u"- milk"_s,
         {},
         {},
         {tabKey, tabKey, tabKey, tabKey},
         u"      - milk"_s,
         12},
        {"five spaces take one Tab to seven, then Tab is plain",
         u"     - milk"_s,
         {},
         {},
         {tabKey, tabKey},
         u"       - milk\t"_s,
         14},
        {"Tab on a plain line", u"milk"_s, {}, {}, {tabKey}, u"milk\t"_s, 5},
        {"Shift-Tab outdents by two spaces", u"  - milk"_s, {}, {}, {backtabKey}, u"- milk"_s, 6},
        {"Shift-Tab at no indent drops the marker", u"- milk"_s, {}, {}, {backtabKey}, u"milk"_s, 4},
        {"Shift-Tab at one space keeps the space", u" - milk"_s, {}, {}, {backtabKey}, u" milk"_s, 5},
        {"Shift-Tab on a bare dash", u"-"_s, {}, {}, {backtabKey}, QString(), 0},
        {"Shift-Tab on a plain line", u"  milk"_s, {}, {}, {backtabKey}, u"  milk"_s, 6},
        {"Tab over several lines changes the first",
         u"- milk\n- eggs\nbread"_s,
         2,
         17,
         {tabKey},
         u"  - milk\n- eggs\nbread"_s,
         {}},
        {"Shift-Tab over several lines changes the first",
         u"  - milk\n  - eggs"_s,
         4,
         16,
         {backtabKey},
         u"- milk\n  - eggs"_s,
         {}},
    };
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.start, c.cursor, c.selectTo);
        std::vector<QString> states{c.start};
        for (const Key& key : c.keys) {
            press(key);
            // The binding must be up to date after each key, not just at the end of the sequence.
            EXPECT_EQ(text, editor->toPlainText());
            // A key that changes nothing adds no undo step. The fourth Tab in the six-space case
            // is one: the indent goes 2, 4, 6 and then stays.
            if (text != states.back())
                states.push_back(text);
        }
        EXPECT_EQ(editor->toPlainText(), c.expected);
        if (c.expectedCursor) {
            EXPECT_EQ(editor->textCursor().position(), *c.expectedCursor);
        }
        // Starts one before the last state, which is the text now shown. If no key changed
        // anything, only the start is recorded and the loop does not run.
        for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
            undo();
            EXPECT_EQ(editor->toPlainText(), *state);
        }
        EXPECT_EQ(text, c.start);
        // An undo step still left here would mean that some key took more than one.
        EXPECT_FALSE(editor->document()->isUndoAvailable());
    }
}

TEST_F(BulletNotesEditorTest, TypingABulletWritesTheBindingAtEveryKeystroke)
{
    make();
    QTest::keyClicks(editor, u"- milk"_s);
    EXPECT_EQ(text, u"- milk"_s);
    press(returnKey);
    QTest::keyClicks(editor, u"eggs"_s);
    EXPECT_EQ(text, u"- milk\n- eggs"_s);
    // The first Return opens an empty bullet and the second clears it, so Bread lands on a plain
    // line.
    press(returnKey);
    press(returnKey);
    QTest::keyClicks(editor, u"Bread"_s);
    EXPECT_EQ(text, u"- milk\n- eggs\nBread"_s);
}

// The hang changes with the text inside the same undo step, so undo never sticks on a restyle.
TEST_F(BulletNotesEditorTest, TypingAndErasingRunsAreOneUndoStepWithTheirHang)
{
    make();
    // The left margin of the first paragraph, which is zero when its text is not a bullet.
    const auto hang = [this] { return editor->document()->begin().blockFormat().leftMargin(); };
    const double dash = QFontMetricsF(editor->font()).horizontalAdvance(u"- "_s);
    QTest::keyClicks(editor, u"- milk"_s);
    EXPECT_NEAR(hang(), dash, 0.01);
    // The six typed characters form one run, so a single undo removes them all along with the
    // margin they brought.
    undo();
    EXPECT_EQ(text, QString());
    EXPECT_EQ(hang(), 0);
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    // Ctrl+Shift+Z is redo, and it has to bring back the margin together with the text.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text, u"- milk"_s);
    EXPECT_NEAR(hang(), dash, 0.01);

    // The cursor stands just before the dash, so the two Backspaces remove the indent and the
    // Delete that follows removes the dash itself.
    start(u"  - milk"_s, 2);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(text, u"- milk"_s);
    EXPECT_NEAR(hang(), dash, 0.01);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(text, u" milk"_s);
    EXPECT_EQ(hang(), 0);
    // Erasing backwards and then forwards are two steps.
    undo();
    EXPECT_EQ(text, u"- milk"_s);
    EXPECT_NEAR(hang(), dash, 0.01);
    // Both Backspaces come back at once, because together they were one run.
    undo();
    EXPECT_EQ(text, u"  - milk"_s);
    EXPECT_FALSE(editor->document()->isUndoAvailable());
}

// A wrapped bullet's later lines start under the first letter after "- "; a plain paragraph
// wraps to the left edge.
TEST_F(BulletNotesEditorTest, AWrappedBulletHangsItsLinesUnderItsText)
{
    // Long enough to wrap at the editor's width of 300; a paragraph that stayed on one line would
    // have no later lines to measure.
    const QString words = u"the villain raises the button and calls a three-bet far too often"_s;
    make();
    start(u"- "_s + words + u"\n    - "_s + words + u"\n"_s + words);
    const QTextDocument& document = *editor->document();
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        const QTextBlock block = document.findBlockByNumber(index);
        const QTextLayout& layout = *block.layout();
        ASSERT_GE(layout.lineCount(), 2);
        const std::optional<Bullet> bullet = BulletNotesEditor::bulletLine(block.text());
        // The text begins two characters after the indent, past the dash and its space: character
        // 6 for the bullet indented by four. Its position is measured on the first line, which
        // starts at the left edge.
        const double textStart = bullet ? layout.lineAt(0).cursorToX(bullet->indent + 2) : 0;
        EXPECT_NEAR(layout.lineAt(0).x(), 0, 0.01);
        for (int line = 1; line < layout.lineCount(); ++line)
            EXPECT_NEAR(layout.lineAt(line).x(), textStart, 0.01);
    }
    // Outdented, the paragraph wraps to the edge again; undone, it hangs again.
    QTextCursor at(document.findBlockByNumber(0));
    // Shift+Tab acts on the line with the cursor. This bullet has no indent left to lose, so its
    // marker is dropped and the paragraph becomes plain.
    editor->setTextCursor(at);
    press(backtabKey);
    EXPECT_NEAR(document.findBlockByNumber(0).layout()->lineAt(1).x(), 0, 0.01);
    undo();
    // Five is just a bound well clear of zero; the exact position was checked in the loop above.
    EXPECT_GT(document.findBlockByNumber(0).layout()->lineAt(1).x(), 5);
}

TEST_F(BulletNotesEditorTest, PastedTextArrivesPlain)
{
    make();
    // The two forms differ on purpose, so the result shows which one was pasted. The plain form
    // contains tags of its own, which must arrive as literal characters. The clipboard takes
    // ownership of the data.
    auto* data = new QMimeData;
    data->setHtml(u"<b>Hero</b> raised"_s);
    data->setText(u"<b>Villain</b> & <i>co</i>"_s);
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text, u"<b>Villain</b> & <i>co</i>"_s);
    // The characters must also carry no bold or italic, which comparing the text alone would not
    // reveal.
    const QTextCharFormat format = editor->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(format.fontWeight(), editor->font().weight());
    EXPECT_FALSE(format.fontItalic());
}

// The height is the text's plus the insets above and below; it reaches the host on a later
// turn, follows lines and widths, and never moves by half a point or less.
TEST_F(BulletNotesEditorTest, ReportsTheHeightTheTextNeedsAsItChanges)
{
    make();
    ASSERT_FALSE(reported.empty());
    const double oneLine = reported.back();
    EXPECT_EQ(oneLine, editor->contentHeight());
    // At scale one the inset is 7 above and 7 below, which makes 14.
    EXPECT_NEAR(oneLine, editor->document()->size().height() + 14, 0.01);

    QTest::keyClicks(editor, u"- milk"_s);
    settle();
    // Counted after settling, so that a report still pending from the typing is not taken for one
    // caused by Return.
    const std::size_t before = reported.size();
    press(returnKey);
    // No event loop turn has run since the key, so the new height must not have been reported yet.
    EXPECT_EQ(reported.size(), before);
    settle();
    ASSERT_GT(reported.size(), before);
    const double twoLines = reported.back();
    EXPECT_GT(twoLines, oneLine + 10);

    undo();
    settle();
    // Undo takes back the typed text or the new bullet, and either way one line remains, so the
    // height must be exactly the first one again.
    EXPECT_EQ(reported.back(), oneLine);

    // Narrower, the long line wraps.
    start(u"- the villain raises the button and calls a three-bet"_s);
    settle();
    const double wide = reported.back();
    // Only the width matters for the wrapping; no edit is made here, so the new height comes from
    // the resize alone.
    editor->resize(120, 300);
    settle();
    EXPECT_GT(reported.back(), wide + 10);
    EXPECT_EQ(reported.back(), editor->contentHeight());

    // An edit that leaves the height as it is reports nothing.
    start(u"- milk"_s);
    settle();
    const std::size_t settled = reported.size();
    QTest::keyClicks(editor, u"s"_s);
    settle();
    EXPECT_EQ(text, u"- milks"_s);
    EXPECT_EQ(reported.size(), settled);
}

// Typing, a new line and a narrower width would each be a reason to report, yet the last published
// height keeps its value of -1.
TEST_F(BulletNotesEditorTest, WithoutAHeightFunctionItNeverReports)
{
    make(false);
    QTest::keyClicks(editor, u"- milk"_s);
    press(returnKey);
    editor->resize(100, 200);
    settle();
    EXPECT_EQ(editor->lastPublishedHeight(), -1);
}

TEST_F(BulletNotesEditorTest, TheFontGrowsWithTheScaleFromOneAndTheInsetsAlways)
{
    // font is in pixels, inset is the exact length and drawnInset is the whole number of pixels
    // left around the viewport, cut off rather than rounded: 8.75 is drawn as 8 and 10.5 as 10.
    struct Case {
        double ws;
        double font;
        double inset;
        int drawnInset;
    };
    make();
    start(u"- milk\n- eggs"_s);
    settle();
    // The font is 11 times the scale but never below 11, while the inset is 7 times the scale
    // throughout: 0.8 keeps 11 and gives 5.6. Each scale differs from the one before it, so each
    // step must report a new height. From 0.8 to 1 only the insets grow, by 1.4 each, or 2.8 in
    // all.
    for (const Case& c :
         {Case{1.25, 13.75, 8.75, 8}, Case{0.8, 11, 5.6, 5}, Case{1, 11, 7, 7}, Case{1.5, 16.5, 10.5, 10}}) {
        SCOPED_TRACE(c.ws);
        const double before = reported.back();
        context->setScale(c.ws);
        settle();
        EXPECT_NEAR(fontPixels(), c.font, 0.01);
        EXPECT_DOUBLE_EQ(editor->textInset(), c.inset);
        const QRect viewport = editor->viewport()->geometry();
        EXPECT_EQ(viewport.top(), c.drawnInset);
        // The bottom of a QRect is its last row inside, so one more is taken off to get the gap
        // below it.
        EXPECT_EQ(editor->height() - viewport.bottom() - 1, c.drawnInset);
        EXPECT_NE(reported.back(), before);
        EXPECT_EQ(reported.back(), editor->contentHeight());
        // The hang follows the font.
        const QTextLayout& layout = *editor->document()->begin().layout();
        EXPECT_NEAR(editor->document()->begin().blockFormat().leftMargin(),
                    QFontMetricsF(editor->font()).horizontalAdvance(u"- "_s), 0.01);
        EXPECT_EQ(layout.lineCount(), 1);
    }
    // Scaling is no edit.
    EXPECT_FALSE(editor->document()->isUndoAvailable());
}

TEST_F(BulletNotesEditorTest, CtrlTabAndCtrlShiftTabLeaveTheNotesAndTabStaysAnEditorsKey)
{
    auto* before = new QLineEdit(window.get());
    BulletNotesEditor& notes = make();
    auto* after = new QLineEdit(window.get());
    after->setGeometry(0, 310, 300, 24);
    // The window was already shown by make(), so a child added afterwards has to be shown itself.
    after->show();
    QWidget::setTabOrder(before, &notes);
    QWidget::setTabOrder(&notes, after);
    // Qt names a focus widget only while the application has an active window, so the checks below
    // would fail without this.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    start(u"plain line"_s);
    notes.setFocus(Qt::TabFocusReason);

    QTest::keyClick(&notes, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), after);
    notes.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&notes, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    notes.setFocus(Qt::TabFocusReason);
    // Ctrl+Shift+Tab can reach a widget as either Tab or Backtab, so both forms must move the
    // focus back.
    QTest::keyClick(&notes, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    // None of the focus keys may have left a tab in the text.
    EXPECT_EQ(text, u"plain line"_s);

    // Tab itself stays the editor's: a tab on a plain line, an indent on a bullet.
    notes.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&notes, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &notes);
    EXPECT_EQ(text, u"plain line\t"_s);
    start(u"- a bullet"_s);
    QTest::keyClick(&notes, Qt::Key_Tab);
    EXPECT_EQ(text, u"  - a bullet"_s);
    EXPECT_EQ(notes.accessibleName(), u"Notes"_s);
}

} // namespace bulletnoteseditortest
