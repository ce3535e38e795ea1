/*
 * Shows real settings rows, sections and a pane on screen and measures them, so the expected
 * margins, gaps and heights are pixel literals. The fixture owns a light theme and a pane built
 * from it. A test makes its sections, adds them to the pane and calls showFrame, and measures only
 * then, since the positions depend on the layout having run. Changing a margin in the blocks means
 * changing the matching number here.
 */
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/SettingsCard.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsRowDivider.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class SettingsBlocksTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
        pane = std::make_unique<SettingsPaneFrame>(u"Appearance"_s, *theme);
    }

    // The pane and its blocks were built from the theme, so they are destroyed while it still
    // exists.
    void TearDown() override
    {
        pane.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    // A section of rows in a pane, shown at a width.
    SettingsSection* settingsBlocksSection(int rows, const std::optional<QString>& title, QWidget* accessory = nullptr,
                                           QWidget* footer = nullptr)
    {
        // Row titles count from 0, so three rows read Setting 0, Setting 1 and Setting 2. They
        // have no caption and are enabled.
        std::vector<QWidget*> made;
        for (int i = 0; i < rows; ++i)
            made.push_back(new SettingsRow(u"Setting %1"_s.arg(i), std::nullopt, true, new QCheckBox, *theme));
        auto* section = new SettingsSection(title, made, accessory, footer, *theme);
        pane->addContent(section);
        return section;
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return when it fails.
    void showFrame(QSize size = QSize(588, 560))
    {
        pane->resize(size);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }

    // The hairlines that fall inside a card.
    static std::vector<QRect> settingsBlocksHairlines(const SettingsCard& card)
    {
        // A divider may exist and still show nothing, either hidden or lying outside the card's
        // rectangle, so counting the children alone would give too many. The result keeps the
        // order of findChildren, which the callers read as top to bottom.
        std::vector<QRect> shown;
        for (const SettingsRowDivider* divider : card.findChildren<SettingsRowDivider*>())
            if (divider->isVisibleTo(&card) && card.rect().intersects(divider->geometry()))
                shown.push_back(divider->geometry());
        return shown;
    }

    std::unique_ptr<Theme> theme;
    std::unique_ptr<SettingsPaneFrame> pane;
};

} // namespace

TEST_F(SettingsBlocksTest, ACardOfNRowsShowsNMinusOneInsetHairlines)
{
    SettingsSection* one = settingsBlocksSection(1, u"One"_s);
    SettingsSection* three = settingsBlocksSection(3, u"Three"_s);
    showFrame();
    EXPECT_TRUE(settingsBlocksHairlines(*one->card()).empty());
    const std::vector<QRect> lines = settingsBlocksHairlines(*three->card());
    // Asserted rather than expected, because lines[0] and lines[1] are read below.
    ASSERT_EQ(lines.size(), 2u);
    const auto rows = three->card()->findChildren<SettingsRow*>();
    for (const QRect& line : lines) {
        EXPECT_EQ(line.height(), 1);
        EXPECT_EQ(line.left(), 14);
        // QRect::right() is left + width - 1, hence the extra 1. In a card 540 wide, a line from
        // 14 to 525 leaves 540 - 525 - 1 = 14 free.
        EXPECT_EQ(three->card()->width() - line.right() - 1, 14);
    }
    // Each covers the last line of the row above it.
    EXPECT_EQ(lines[0].top(), rows[1]->geometry().top() - 1);
    // The indexes are one apart because the first row has no line inside the card: lines[1]
    // belongs to rows[2].
    EXPECT_EQ(lines[1].top(), rows[2]->geometry().top() - 1);
}

TEST_F(SettingsBlocksTest, ARowWithoutCaptionIsAtLeast40TallAndALongCaptionWraps)
{
    auto* plain = new SettingsRow(u"Theme"_s, std::nullopt, true, new QCheckBox, *theme);
    const QString words = u"Lets the window get very wide or very tall. Blocks then sit in more columns, or empty "
                          u"space shows under the range bar."_s;
    auto* captioned = new SettingsRow(u"Allow any window shape"_s, words, true, new QCheckBox, *theme);
    pane->addContent(new SettingsSection(std::nullopt, {plain, captioned}, nullptr, nullptr, *theme));
    showFrame();
    EXPECT_GE(plain->height(), 40);
    // geometry() is relative to the parent widget, so the title's offset in the content and the
    // content's offset in the row are added to get the inset from the row's edge.
    EXPECT_EQ(plain->title()->geometry().left() + plain->content()->geometry().left(), 14);
    EXPECT_FALSE(plain->caption());
    ASSERT_TRUE(captioned->caption());
    EXPECT_EQ(captioned->caption()->text(), words);
    // The height at the full 588 width is the baseline that the narrower pane has to exceed.
    const int wide = captioned->height();

    pane->resize(300, 560);
    // Lets the layout work that the resize posted run before the heights are read.
    QCoreApplication::processEvents();
    EXPECT_GT(captioned->height(), wide);
    // heightForWidth gives what the wrapped text needs at its present width, so a smaller height
    // would cut off a line.
    EXPECT_GE(captioned->caption()->height(), captioned->caption()->heightForWidth(captioned->caption()->width()));
}

TEST_F(SettingsBlocksTest, ADisabledRowDimsItsWordsButNotItsControl)
{
    auto* control = new QPushButton(u"Edit"_s);
    auto* dim = new SettingsRow(u"Version"_s, u"Checking\u2026"_s, false, control, *theme);
    auto* lit = new SettingsRow(u"Theme"_s, std::nullopt, true, new QCheckBox, *theme);
    pane->addContent(new SettingsSection(std::nullopt, {dim, lit}, nullptr, nullptr, *theme));
    showFrame();
    EXPECT_DOUBLE_EQ(dim->labelOpacity(), 0.45);
    EXPECT_DOUBLE_EQ(lit->labelOpacity(), 1.0);
    // The dimming belongs to the label alone. An effect on the button would fade it too, and
    // disabling it would swallow the click below.
    EXPECT_FALSE(control->graphicsEffect());
    EXPECT_TRUE(control->isEnabled());
    int clicks = 0;
    QObject::connect(control, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The control sits at its own width at the right, 14 in from the card's edge.
    EXPECT_EQ(control->width(), control->sizeHint().width());
    // The same 14 as the title's inset on the left, with 1 taken off because right() names the
    // last pixel inside the content.
    EXPECT_EQ(dim->width() - dim->content()->geometry().right() - 1, 14);
}

TEST_F(SettingsBlocksTest, HeadersShowCapitalsAndWhatASectionLacksTakesNoRoom)
{
    SettingsSection* titled = settingsBlocksSection(2, u"Top % ranking"_s);
    SettingsSection* bare = settingsBlocksSection(2, std::nullopt);
    auto* accessory = new QPushButton(u"Add"_s);
    SettingsSection* full =
        settingsBlocksSection(1, u"Tags"_s, accessory, SettingsSection::footerText(u"Tags are kept."_s, *theme));
    showFrame();
    ASSERT_TRUE(titled->headerTitle());
    // Only the displayed header is in capitals; title() still returns the text as it was given.
    EXPECT_EQ(titled->headerTitle()->text(), u"TOP % RANKING"_s);
    EXPECT_EQ(titled->title(), u"Top % ranking"_s);
    EXPECT_GE(titled->header()->height(), 20);
    EXPECT_EQ(titled->card()->geometry().top(), titled->header()->height() + 6);
    // Header, a gap of 6 and card make up the whole height, so a missing footer leaves no gap
    // behind.
    EXPECT_EQ(titled->height(), titled->header()->height() + 6 + titled->card()->height());
    EXPECT_FALSE(titled->footer());

    EXPECT_FALSE(bare->header());
    EXPECT_EQ(bare->card()->geometry().top(), 0);
    EXPECT_EQ(bare->height(), bare->card()->height());

    ASSERT_TRUE(full->footer());
    // bottom() is the card's last pixel row: + 1 steps to the first one below it, and 6 is the
    // gap.
    EXPECT_EQ(full->footer()->geometry().top(), full->card()->geometry().bottom() + 1 + 6);
    EXPECT_EQ(full->footer()->layout()->contentsMargins().left(), 14);
    // The accessory stands at the header's right end.
    EXPECT_EQ(accessory->mapTo(full, QPoint(accessory->width(), 0)).x(), full->width() - 2);
}

TEST_F(SettingsBlocksTest, ThePaneInsetsItsSectionsAndScrollsUnderAFixedTitleBar)
{
    // Six sections of three rows at least 40 tall need 6 * 3 * 40 = 720, far more than the 470 -
    // 50 = 420 left under the title bar, so the pane has to scroll.
    std::vector<SettingsSection*> sections;
    for (int i = 0; i < 6; ++i)
        sections.push_back(settingsBlocksSection(3, u"Section %1"_s.arg(i)));
    showFrame(QSize(588, 470));
    EXPECT_EQ(pane->titleBar()->height(), 50);
    EXPECT_EQ(pane->title()->text(), u"Appearance"_s);
    EXPECT_EQ(pane->scrollArea()->geometry().top(), 50);
    EXPECT_EQ(sections[0]->geometry().topLeft(), QPoint(24, 2));
    // 48 is the 24 inset taken on both sides.
    EXPECT_EQ(sections[0]->width(), pane->column()->width() - 48);
    EXPECT_EQ(sections[1]->geometry().top() - sections[0]->geometry().bottom() - 1, 18);
    EXPECT_EQ(pane->column()->height() - sections[5]->geometry().bottom() - 1, 24);

    QScrollBar* bar = pane->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Mapped into the pane because scrolling moves the column as a whole, which leaves a section's
    // geometry inside the column unchanged.
    const QPoint before = sections[0]->mapTo(pane.get(), QPoint(0, 0));
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_LT(sections[0]->mapTo(pane.get(), QPoint(0, 0)).y(), before.y());
    EXPECT_EQ(pane->titleBar()->geometry(), QRect(0, 0, pane->width(), 50));
}
