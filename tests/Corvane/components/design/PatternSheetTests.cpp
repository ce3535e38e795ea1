// Renders the workspace patterns (tab strips, block cards, banners, toasts and answer choices)
// in light and dark at two workspace scales, to PNG files under the build folder for a
// developer to look at. Nothing here compares pixels.

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/AnswerChoiceButtonStyle.h"
#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/components/design/TabStripTab.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A background in a named colour.
class Backdrop : public QWidget {
public:
    // The theme is kept by reference, so it has to outlive the widget; both tests declare their
    // Theme before the sheet for that reason. The colour is a copy.
    Backdrop(const Theme& theme, NamedColor color) : mTheme(theme), mColor(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The named colour is resolved at each paint rather than once, so a repaint uses the
        // appearance the theme has at that moment.
        painter.fillRect(rect(), mColor.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
    NamedColor mColor;
};

// Open tabs that never change.
class StillTabs : public TabStripTabs {
public:
    // An empty active id stands for home being in front: hasActiveSpot() is then false while the
    // open tabs are still listed.
    StillTabs(QList<Tab> open, std::optional<Uuid> active) : mOpen(std::move(open)), mActive(active) {}

    bool hasActiveSpot() const override { return mActive.has_value(); }
    int spotTabCount() const override { return int(mOpen.size()); }
    // The id returned belongs to no tab. Nothing is added to mOpen, so the count and the list stay
    // as they were constructed.
    std::optional<Uuid> newSpot() override { return Uuid::random(); }
    QList<Tab> tabs() const override { return mOpen; }
    std::optional<Uuid> activeID() const override { return mActive; }
    void setActiveID(const std::optional<Uuid>&) override {}
    void closeTab(const Uuid&) override {}
    // False refuses each new name. buildPatternSheet depends on it: the refused name is what
    // leaves the rename editor open for the picture.
    bool renameTab(const Uuid&, const QString&) override { return false; }
    void moveTab(const Uuid&, const Uuid&) override {}

private:
    QList<Tab> mOpen;
    std::optional<Uuid> mActive;
};

QLabel* caption(const QString& text, const Theme& theme)
{
    // The label starts without a parent and is adopted by the widget whose layout it is added to.
    // Its colour is resolved once, here, so a label does not follow a later change of the theme;
    // each sheet is built afresh for its mode.
    auto* label = new QLabel(text);
    label->setFont(TypeStyle::caption.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::textTertiary.resolve(theme.appearance()));
    label->setPalette(palette);
    return label;
}

QLabel* body(const QString& text, const Theme& theme)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(TypeStyle::row.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(theme.appearance()));
    label->setPalette(palette);
    return label;
}

// What the sheet's widgets show, kept while they live.
struct PatternSheetData {
    // The strips, the block and toast bindings and the answer buttons refer to the members of this
    // struct, so it must be declared before the sheet and destroyed after it. The two slots exist
    // before this body runs, because toastSlots has its size from its member initialiser.
    explicit PatternSheetData(const Theme& theme) : answerStyle(theme)
    {
        toastSlots[0].post({u"Range copied"_s, true});
        toastSlots[1].post({u"Nothing to paste"_s, false});
    }

    // Home in front; a saved spot in front; an untitled draft in front.
    const Uuid river = Uuid::random();
    // Members are initialised in the order they are declared, so the three ids have to stay above
    // the StillTabs that copy them.
    const Uuid draft = Uuid::random();
    const Uuid turn = Uuid::random();
    StillTabs homeFront{{{river, u"River study"_s, false}, {draft, u"Untitled 2"_s, true}}, std::nullopt};
    StillTabs spotFront{{{river, u"River study"_s, false}, {turn, u"BTN vs BB, 3-bet pot"_s, false}}, river};
    // The draft in front has an empty title, while the same draft in homeFront is called "Untitled
    // 2", so both forms of a draft tab are drawn. The turn tab of this strip is the one that gets
    // renamed.
    StillTabs draftFront{{{draft, QString(), true}, {turn, u"Turn study"_s, false}}, draft};
    // One entry for each block, by index: 0 Analysis, 1 Filters, 2 Equity, 3 Board, 4 Range
    // Adjustments. A deque is used because Binding<bool>::of is given an element, and
    // std::vector<bool> packs its values and has no real bool to refer to.
    std::deque<bool> folds{false, true, false, true, true};
    std::deque<ToastSlot> toastSlots = std::deque<ToastSlot>(2);
    AnswerChoiceButtonStyle answerStyle;
};

// The parts of a built sheet that its tests reach again.
struct BuiltPatternSheet {
    // Both pointers belong to the sheet's widget tree and are valid only while the sheet lives.
    // The tab is null when the last strip has no tab with the id looked for.
    TabStripTab* renaming = nullptr;
    QWidget* workspace = nullptr;
};

// Lays out the tab strips (the last with a tab being renamed after a refused name), the block
// cards, the banners, the toasts and the answer choices on the sheet.
BuiltPatternSheet buildPatternSheet(QWidget& sheet, PatternSheetData& data, const Theme& theme, double scale)
{
    BuiltPatternSheet built;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    // Declared outside the loop so that it still points to the last strip, the one for draftFront,
    // when the loop is done.
    SpotTabStrip* strip = nullptr;
    for (StillTabs* tabs : {&data.homeFront, &data.spotFront, &data.draftFront}) {
        strip = new SpotTabStrip(*tabs, theme);
        column->addWidget(strip);
        auto* panel = new Backdrop(theme, Palette::windowBackground);
        panel->setFixedHeight(14);
        column->addWidget(panel);
    }
    built.renaming = strip->tab(data.turn);
    // EXPECT with a guard takes the place of ASSERT, which returns without a value and so cannot
    // be used in a function that returns one. The rendering test asserts on the result again
    // before it goes on.
    EXPECT_TRUE(built.renaming);
    if (built.renaming) {
        // The double click opens the tab's editor, and Return then tries to commit it.
        QTest::mouseDClick(built.renaming, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(built.renaming->renameEditor());
        if (built.renaming->renameEditor())
            QTest::keyClick(built.renaming->renameEditor(), Qt::Key_Return); // refused: StillTabs takes no name
    }

    // Block cards on the workspace background, two columns.
    auto* workspace = new Backdrop(theme, Palette::workspaceBackground);
    built.workspace = workspace;
    auto* columns = new QHBoxLayout(workspace);
    columns->setContentsMargins(20, 20, 20, 20);
    // Gaps grow with the scale and are cut to whole pixels: 14 at scale 1, 21 at 1.5.
    columns->setSpacing(int(14 * scale));
    std::deque<bool>& folds = data.folds;
    // A factory, not a widget: a block is handed the function and gets a new BlockTool from each
    // call. It holds the theme by reference, so the theme must outlive the blocks.
    auto tool = [&theme]() -> QWidget* {
        return new BlockTool(
            Symbol::chevronDown, u"Sort the rows"_s, [](QMenu& menu) { menu.addAction(u"By strength"_s); }, theme);
    };
    // Returns a factory for a given text. The inner lambda copies the text, since the parameter is
    // gone once the outer call returns, but refers to the theme, which lives on in the test.
    auto content = [&theme](QString text) { return [&theme, text]() -> QWidget* { return body(text, theme); }; };
    auto* left = new QVBoxLayout;
    left->setSpacing(int(14 * scale));
    left->addWidget(new Block(
        u"Analysis"_s, QString(), Block::Tag{u"Hero"_s, CastChipPlayer::hero}, Binding<bool>::of(folds[0]), [] {},
        std::nullopt, tool, content(u"Top pair  18.0 combos  12.4%\nFlush draw  9.0 combos  6.2%"_s), theme));
    left->addWidget(new Block(
        u"Filters"_s, u"2 active \u00B7 12.5 combos hit"_s, std::nullopt, Binding<bool>::of(folds[1]), [] {},
        std::nullopt, content(u"Pills"_s), theme));
    left->addWidget(new Block(
        u"Board"_s, u"board"_s, std::nullopt, Binding<bool>::of(folds[3]), [] {}, std::nullopt, content(u"Cards"_s),
        theme));
    // The stretch takes the spare height, so the cards keep to the top when one column is shorter
    // than the other.
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(int(14 * scale));
    right->addWidget(new Block(
        u"Equity"_s, QString(), Block::Tag{u"Villain 2"_s, CastChipPlayer::villain2}, Binding<bool>::of(folds[2]),
        [] {}, std::nullopt, content(u"Hero 62.4% against the range of villain 2."_s), theme));
    right->addWidget(new Block(
        u"Range Adjustments"_s, u"Top pair or better, flush draws, open-enders and backdoor flush draws"_s,
        std::nullopt, Binding<bool>::of(folds[4]), [] {}, std::nullopt, tool, content(u"Groups"_s), theme));
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // At least 330 high at scale 1 and 495 at 1.5. The sheet's size hint includes this, and the
    // picture of the blocks takes the upper half of the workspace.
    workspace->setMinimumHeight(int(330 * scale));
    column->addWidget(workspace);

    // Banners under a header, toasts and answer choices at their base size.
    column->addWidget(caption(u"  Banners, toasts and answer choices"_s, theme));
    // The adjacent literals of the long message are joined at compile time, and the _s after the
    // last piece applies to the whole.
    std::vector<Banner::Stack::Line> lines{
        {Uuid::random(), Banner::Stack::Line::Kind::note, u"Running on a copy of your library in memory."_s, false},
        {Uuid::random(), Banner::Stack::Line::Kind::risk,
         u"Corvane could not save \u201CRiver study\u201D. Your edits stay open and the next save "
         u"tries "
         u"again. Check that the disk has room, then make another edit; the library folder must be "
         u"writable for any save to succeed."_s,
         true},
        {Uuid::random(), Banner::Stack::Line::Kind::risk, u"The library is read-only."_s, false},
    };
    column->addWidget(new BannerStack(lines, {}, theme));
    auto* fixable = new Banner(
        u"Backups could not be written."_s, Banner::Fix{u"Show in Folder"_s, [] {}}, [] {}, theme);
    column->addWidget(fixable);

    auto* extras = new Backdrop(theme, Palette::canvas);
    auto* row = new QHBoxLayout(extras);
    row->setContentsMargins(20, 0, 20, 0);
    // The last argument calls done() at once, so nothing that waits for it is held up while the
    // sheet is rendered. Each host is bound to a slot in data, which therefore has to outlive it.
    for (ToastSlot& slot : data.toastSlots)
        row->addWidget(new ToastHost(Binding<ToastSlot>::of(slot), theme, nullptr, ToastHost::continuousSleep(),
                                     [](QWidget&, bool, std::function<void()> done) { done(); }),
                       0, Qt::AlignTop);
    auto* answers = new QVBoxLayout;
    answers->setSpacing(6);
    for (const QString& text : {u"A friend"_s, u"Reddit"_s, u"A search engine"_s}) {
        auto* button = new QPushButton(text);
        // QWidget::setStyle does not take ownership. The three buttons share one style, which data
        // keeps alive.
        button->setStyle(&data.answerStyle);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Palette::textPrimary.resolve(theme.appearance()));
        button->setPalette(palette);
        answers->addWidget(button);
    }
    // With stretch 1 against 0 for the toasts, the answers take the width that is left over.
    row->addLayout(answers, 1);
    column->addWidget(extras);
    return built;
}

class PatternSheet : public GuiTest {};

} // namespace

// Builds a new sheet for each of the four pairs of mode and scale and saves three pictures of it,
// twelve files in all, with names such as "patterns-light-ws1.png" and "blocks-dark-ws1.5.png". It
// fails when the rename editor, the active window or a saved file is missing, not on how a picture
// looks.
TEST_F(PatternSheet, RendersTheWorkspacePatternsInLightAndDarkAtTwoScales)
{
    // QStringLiteral needs a literal, so the macro has to expand to a quoted string. The mkpath
    // call that follows creates the folder with its parents and also succeeds when it is already
    // there.
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(scale);
            // Locals are destroyed in reverse order: the sheet with its widgets first, then the
            // data they are bound to, then the theme. Changing the order would leave widgets with
            // dangling references.
            Theme theme(mode);
            PatternSheetData data(theme);
            Backdrop sheet(theme, Palette::windowBackground);
            (new WorkspaceContext(&sheet))->setScale(scale);
            const BuiltPatternSheet built = buildPatternSheet(sheet, data, theme, scale);
            ASSERT_TRUE(built.renaming && built.renaming->renameEditor());
            QWidget* workspace = built.workspace;

            // The width is 900 at scale 1, as 0.9 is raised to 1, and 1215 at 1.5, from 900 ×
            // 1.35.
            sheet.resize(QSize(int(900 * std::max(1.0, scale * 0.9)), sheet.sizeHint().height()));
            sheet.show();
            sheet.activateWindow();
            QApplication::setActiveWindow(&sheet);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
            // Focus is given once the window is active, so that the editor is drawn as focused;
            // the posted events then run before anything is rendered.
            built.renaming->renameEditor()->setFocus();
            QApplication::processEvents();
            QApplication::processEvents();

            // The whole sheet, and the tab strips and the block cards on their own, at twice the
            // pixels as on a high-density screen.
            const QString suffix =
                u"-%1-ws%2.png"_s.arg(mode == ThemeMode::dark ? u"dark"_s : u"light"_s, QString::number(scale));
            // The workspace is a direct child of the sheet, so its y is in sheet coordinates and
            // marks where the tab strips end. Both areas are measured after the sheet is shown,
            // when the layout has placed its widgets.
            const QRect tabStrips(0, 0, sheet.width(), workspace->y());
            const QRect blocks(0, workspace->y(), sheet.width() * 2 / 3, workspace->height() / 2);
            for (const auto& [name, area] : {std::pair{u"patterns"_s, sheet.rect()},
                                             std::pair{u"tabstrip"_s, tabStrips}, std::pair{u"blocks"_s, blocks}}) {
                // The image has two pixels for each unit, so an area 900 wide gives 1800 pixels.
                // The ratio must be set before rendering, or the sheet would fill only a quarter
                // of the image.
                QImage image(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
                // The top left corner of the region lands at the image's origin, so a partial area
                // needs no offset of its own.
                sheet.render(&image, QPoint(), QRegion(area));
                EXPECT_TRUE(image.save(folder.filePath(name + suffix)));
            }
            sheet.hide();
        }
    }
}

// Audits the same sheet in light mode at scale 1, with the rename editor still open in the last
// strip. Comparing with an empty list, rather than testing for emptiness, makes a failure print
// the problems found.
TEST_F(PatternSheet, EveryControlReadsWithANameAndItsRole)
{
    Theme theme(ThemeMode::light);
    PatternSheetData data(theme);
    Backdrop sheet(theme, Palette::windowBackground);
    new WorkspaceContext(&sheet);
    buildPatternSheet(sheet, data, theme, 1);
    sheet.resize(QSize(900, sheet.sizeHint().height()));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(accessibilitytest::accessibilityProblems(sheet), std::vector<std::string>());
}
