/*
 * Drives the tag editor of a spot through simulated typing and clicks, then checks its chips,
 * suggestions, layout and saved tags. A test stores its spots first and then calls open(), which
 * refreshes the store, replaces the previous editor and lets the window settle. The popover test
 * builds its editor through an anchor instead. The fixture's store, preferences, theme and scale
 * context feed the editors, so whatever a test changes there before open() shapes what it sees.
 * The last test writes images and checks only that they were saved.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "Corvane/views/home/SpotTagEditor.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace spottageditortests {

using Tags = std::vector<std::string>;

// Reads the tags from the chips in display order, so comparing the result checks order and
// spelling as well as content.
QStringList chipTexts(const SpotTagEditor& editor)
{
    QStringList texts;
    for (const TagToken* chip : editor.chips())
        texts.push_back(chip->tag());
    return texts;
}

QStringList suggestionTexts(const SpotTagEditor& editor)
{
    QStringList texts;
    for (const QAbstractButton* button : editor.suggestions())
        texts.push_back(button->text());
    return texts;
}

// The editor alone in a window of the scale the test sets, over a store of real spots.
class SpotTagEditorTest : public spotstoretest::SpotStoreTest {
protected:
    // The base fixture goes first because the editors are built on its store. The context is a
    // child of root and the layout installs itself on root, so both are freed with root and need
    // no cleanup of their own.
    void SetUp() override
    {
        SpotStoreTest::SetUp();
        root = std::make_unique<QWidget>();
        context = new WorkspaceContext(root.get());
        new QVBoxLayout(root.get());
    }
    // The widgets go before the base fixture is torn down, since the editor was constructed with a
    // reference to its store. This leaves context and editor dangling, so nothing may use them
    // after the reset.
    void TearDown() override
    {
        root.reset();
        SpotStoreTest::TearDown();
    }

    // Can be called repeatedly in one test: the old editor is deleted, which also takes it out of
    // the layout, and deleting the initial null does nothing. Pointers to chips or buttons taken
    // before the call are invalid afterwards. The refresh lets the store pick up spots that the
    // test has just saved.
    SpotTagEditor& open(std::shared_ptr<SpotModel> spot)
    {
        store->refresh();
        delete editor;
        editor = new SpotTagEditor(std::move(spot), *store, *defaults, theme, root.get());
        root->layout()->addWidget(editor);
        test::activate(*root);
        test::settle();
        return *editor;
    }

    // Sends the keys to the inner line edit rather than to the surrounding text field, and settles
    // so that the rebuilt chips can be read straight away. It doesn't clear the field first, so
    // text left by an earlier call stays in front of the new text.
    void typeAndReturn(const QString& text)
    {
        QWidget* field = editor->field()->editor();
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        test::settle();
    }

    // The cast is unchecked and relies on the field's inner editor being a QLineEdit.
    QString fieldText() const { return static_cast<QLineEdit*>(editor->field()->editor())->text(); }

    Theme theme{ThemeMode::light};
    preferencestest::PreferencesFile file;
    // Opened from file in its initializer, so it must stay declared after file; members are
    // initialized in declaration order.
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<QWidget> root;
    WorkspaceContext* context = nullptr;
    SpotTagEditor* editor = nullptr;
};

TEST_F(SpotTagEditorTest, TypingAndReturnAddsATagAndEmptiesTheField)
{
    open(storedSpot("River bluff"));
    EXPECT_EQ(editor->chipRow(), nullptr);
    typeAndReturn(u"  Value  "_s);
    EXPECT_EQ(chipTexts(*editor), QStringList{u"Value"_s});
    EXPECT_EQ(fieldText(), QString());
    EXPECT_EQ(editor->input(), QString());

    // Spaces only: nothing is added and the field keeps them.
    const int savesBefore = saves;
    // The field is empty here because the first Return cleared it, so exactly these three spaces
    // are expected back. The unchanged save count shows that the blank entry didn't cause a write.
    typeAndReturn(u"   "_s);
    EXPECT_EQ(fieldText(), u"   "_s);
    EXPECT_EQ(saves, savesBefore);
    EXPECT_EQ(chipTexts(*editor), QStringList{u"Value"_s});
}

TEST_F(SpotTagEditorTest, AFailedWriteStillEmptiesTheFieldAndShowsTheChip)
{
    open(storedSpot("Spot"));
    // Set after open() so that only the write caused by the new tag fails. The chip must appear
    // even though the save doesn't succeed.
    failSaves = true;
    typeAndReturn(u"fresh"_s);
    EXPECT_EQ(fieldText(), QString());
    EXPECT_EQ(chipTexts(*editor), QStringList{u"fresh"_s});
    EXPECT_TRUE(events.empty());
}

TEST_F(SpotTagEditorTest, TheCrossOfAChipRemovesEverySpellingOfItsTag)
{
    auto spot = storedSpot("Spot", {"Bluff", "river"});
    // Sets the tags on the model directly to get two spellings of one tag side by side. Removing
    // "Bluff" must also take "BLUFF", which leaves only "river".
    spot->setTags({"Bluff", "river", "BLUFF"});
    open(spot);
    ASSERT_EQ(chipTexts(*editor), (QStringList{u"Bluff"_s, u"river"_s, u"BLUFF"_s}));
    QAbstractButton* cross = editor->chips().front()->removeButton();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->toolTip(), plainToolTip(u"Remove “Bluff”"_s));
    EXPECT_EQ(cross->accessibleName(), u"Remove Bluff"_s);
    // Clicks one pixel in from the corner, so the button has to react there and not just at its
    // middle.
    QTest::mouseClick(cross, Qt::LeftButton, {}, QPoint(1, 1));
    test::settle();
    EXPECT_EQ(spot->tags(), Tags{"river"});
    EXPECT_EQ(chipTexts(*editor), QStringList{u"river"_s});
    // Fetches the button again instead of reusing cross, whose chip stood for a tag that has now
    // been removed.
    QTest::mouseClick(editor->chips().front()->removeButton(), Qt::LeftButton);
    test::settle();
    EXPECT_EQ(editor->chipRow(), nullptr);
}

TEST_F(SpotTagEditorTest, ASuggestionClickAddsItAndItLeavesTheSuggestions)
{
    storedSpot("Other", {"Bluff", "Turn"});
    auto spot = storedSpot("Spot", {"turn"});
    open(spot);
    // "Turn" isn't offered because the spot already has "turn": the comparison ignores case. That
    // leaves "Bluff" as the only suggestion, so adding it below makes the whole row disappear and
    // suggestionRow() return null.
    ASSERT_EQ(suggestionTexts(*editor), QStringList{u"Bluff"_s});
    QAbstractButton* bluff = editor->suggestions().front();
    EXPECT_EQ(bluff->toolTip(), u"Add “Bluff” to this spot"_s);
    ASSERT_NE(editor->suggestionRow(), nullptr);
    // Only direct children are searched, so labels nested inside the row's other widgets don't
    // count as captions.
    const auto captions = editor->suggestionRow()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions.front()->text(), u"Your tags"_s);
    QTest::mouseClick(bluff, Qt::LeftButton, {}, bluff->rect().center());
    test::settle();
    EXPECT_EQ(spot->tags(), (Tags{"turn", "Bluff"}));
    EXPECT_EQ(chipTexts(*editor), (QStringList{u"turn"_s, u"Bluff"_s}));
    EXPECT_EQ(editor->suggestionRow(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(SpotTagEditorTest, ArchivedTagsAreNeitherChipsNorSuggestions)
{
    storedSpot("Other", {"old", "Bluff"});
    // The archived spelling differs from both stored ones, so "OLD" has to hide the chip "Old" and
    // the suggestion "old" alike. Archiving affects the display only: the spot's own tags are
    // compared unchanged at the end.
    defaults->setStringList(u"homeArchivedTags"_s, {u"OLD"_s});
    auto spot = storedSpot("Spot", {"Old", "river"});
    open(spot);
    EXPECT_EQ(chipTexts(*editor), QStringList{u"river"_s});
    EXPECT_EQ(suggestionTexts(*editor), QStringList{u"Bluff"_s});
    EXPECT_EQ(spot->tags(), (Tags{"Old", "river"}));
}

TEST_F(SpotTagEditorTest, TheLayoutScalesWithTheWorkspace)
{
    storedSpot("Other", {"Bluff"});
    for (const double ws : {1.0, 1.5}) {
        context->setScale(ws);
        open(storedSpot("Spot", {"river"}));
        EXPECT_EQ(editor->width(), int(300 * ws));
        const QMargins padding = editor->layout()->contentsMargins();
        EXPECT_EQ(padding, QMargins(qRound(16 * ws), qRound(14 * ws), qRound(16 * ws), qRound(14 * ws)));
        EXPECT_DOUBLE_EQ(editor->chips().front()->cornerRadius(), 5 * ws);
        EXPECT_EQ(editor->title()->x(), padding.left());
        // QRect's bottom() is the last row inside the rectangle, so the 1 leads to the first row
        // below it. The gap is 10 at scale 1 and 15 at scale 1.5.
        EXPECT_EQ(editor->chipRow()->y(), editor->title()->geometry().bottom() + 1 + qRound(10 * ws));
        EXPECT_EQ(editor->field()->y(), editor->chipRow()->geometry().bottom() + 1 + qRound(10 * ws));
        // A chip keeps its own size: its text and × side by side on the accent wash.
        const TagToken& chip = *editor->chips().front();
        EXPECT_EQ(chip.removeButton()->geometry().right() + 1 + qRound(4 * ws), chip.width());
    }
    // Without tags the field follows the title directly.
    open(storedSpot("Bare"));
    // The loop left the scale at 1.5, hence a gap of 15.
    EXPECT_EQ(editor->field()->y(), editor->title()->geometry().bottom() + 1 + qRound(10 * 1.5));
}

TEST_F(SpotTagEditorTest, ALongOrEmptyNameStaysOnOneLineCutAtTheEnd)
{
    open(storedSpot(""));
    EXPECT_EQ(editor->title()->name(), u"Tags for Untitled"_s);
    EXPECT_FALSE(editor->title()->isCut());
    // The height of a short title serves as the reference: the long name must be cut to the same
    // height instead of wrapping.
    const int oneLine = editor->title()->height();
    open(storedSpot("BB defend versus a button open with deep stacks and a wet flop"));
    EXPECT_TRUE(editor->title()->isCut());
    EXPECT_TRUE(editor->title()->text().endsWith(u"…"_s));
    EXPECT_EQ(editor->title()->height(), oneLine);
    EXPECT_LE(editor->title()->geometry().right(), editor->width() - 16);
}

TEST_F(SpotTagEditorTest, InAPopoverTheFieldTakesTheFocusAndEveryControlIsNamed)
{
    storedSpot("Other", {"Bluff", "Turn"});
    auto spot = storedSpot("Spot", {"river"});
    // This test doesn't go through open(), so it has to refresh the store and activate the window
    // itself.
    store->refresh();
    root->resize(640, 480);
    auto* presenting = new QWidget(root.get());
    root->layout()->addWidget(presenting);
    test::activate(*root);
    InWindowPanelAnchor* anchor = inWindowPopover(presenting, u"Tags"_s, theme, [&] {
        // Built without a parent and handed to the popover. The assignment to the fixture's member
        // is how the test gets hold of the editor once the popover has called this function.
        editor = new SpotTagEditor(spot, *store, *defaults, theme);
        return editor;
    });
    anchor->setPresented(true);
    test::settle();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->field()->hasFieldFocus(); }, 2000));
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*editor), std::vector<std::string>());
    delete anchor;
    // Cleared once the anchor is gone, so that nothing reaches the editor through the old pointer.
    editor = nullptr;
}

TEST_F(SpotTagEditorTest, RendersWithChipsAndSuggestionsInLightAndDarkAtTwoScales)
{
    storedSpot("Other", {"Bluff", "3bet pot", "Turn barrel", "monotone"});
    auto spot = storedSpot("BTN vs BB, single raised", {"river", "Overbet"});
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            context->setScale(ws);
            open(spot);
            root->adjustSize();
            test::settle();
            // Twice the pixels with a device pixel ratio of 2 gives a high-density image of the
            // same logical size. DrawChildren leaves out root's own background, so the fill
            // supplies the surface colour for the current mode.
            QImage image(root->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Palette::surface.resolve(theme.appearance()));
            root->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_TRUE(
                image.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/home-tag-editor-%1x-%2.png"_s.arg(ws).arg(name)));
        }
}

} // namespace spottageditortests
