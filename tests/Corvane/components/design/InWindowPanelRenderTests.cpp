// Renders a popover with a coach mark, and a dimmed sheet, over a stand-in main window, in
// light and dark at two workspace scales, to PNG files under the build folder for a developer
// to look at. Nothing here compares pixels.

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/CoachMark.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// Carries the theme's colours over to the roles that stock Qt labels, fields and buttons paint
// with, since those controls know nothing of the theme.
QPalette controlPalette(Appearance appearance)
{
    QPalette palette;
    palette.setColor(QPalette::Window, Palette::surface.resolve(appearance));
    palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(appearance));
    palette.setColor(QPalette::Base, Palette::surfaceSunken.resolve(appearance));
    palette.setColor(QPalette::Text, Palette::textPrimary.resolve(appearance));
    palette.setColor(QPalette::Button, Palette::surface.resolve(appearance));
    palette.setColor(QPalette::ButtonText, Palette::textPrimary.resolve(appearance));
    palette.setColor(QPalette::Highlight, Palette::accent.resolve(appearance));
    return palette;
}

// A header band, two block cards and a button to talk about.
class StandInWindow : public QWidget {
public:
    // The buttons get fixed places because the panels are aimed at them: one sits in the header
    // band for the popover, the other in the first block for the coach mark.
    explicit StandInWindow(const Theme& theme) : mTheme(theme)
    {
        resize(1000, 680);
        setPalette(controlPalette(theme.appearance()));
        ranges = new QPushButton(u"Ranges"_s, this);
        ranges->setGeometry(760, 10, 90, 28);
        deal = new QPushButton(u"Deal flop"_s, this);
        deal->setGeometry(56, 150, 100, 30);
    }

    QPushButton* ranges = nullptr;
    QPushButton* deal = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Appearance appearance = mTheme.appearance();
        QPainter painter(this);
        painter.fillRect(rect(), Palette::workspaceBackground.resolve(appearance));
        painter.fillRect(QRect(0, 0, width(), 48), Palette::windowBackground.resolve(appearance));
        // The divider takes the last row of the 48 high band, row 47, so it does not eat into the
        // workspace below.
        painter.fillRect(QRect(0, 47, width(), 1), Palette::divider.resolve(appearance));
        painter.setFont(TypeStyle::heading.font());
        painter.setPen(Palette::textPrimary.resolve(appearance));
        painter.drawText(QRect(20, 0, 300, 48), Qt::AlignVCenter, u"River study"_s);
        // The blocks keep gaps of 28: the left ones end at 32 + 440 = 472 and the right one starts
        // at 500. Both columns end at 640, as 80 + 560 and 368 + 272 show.
        for (const QRectF& block : {QRectF(32, 80, 440, 260), QRectF(500, 80, 468, 560), QRectF(32, 368, 440, 272)}) {
            QPainterPath shape;
            shape.addRoundedRect(block, 12, 12);
            LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), Shadow::card(), appearance);
            painter.setFont(TypeStyle::eyebrow.font());
            painter.setPen(Palette::textSecondary.resolve(appearance));
            // Only the top left corner moves, which starts the text 24 in and 16 down from the
            // block's own corner.
            painter.drawText(block.adjusted(24, 16, 0, 0), u"BOARD"_s);
        }
    }

private:
    const Theme& mTheme;
};

// Panel content that takes its fonts from the workspace scale it finds once shown.
class SampleContent : public QWidget {
public:
    // Sets up texts and layout but no fonts, because the workspace scale is found through the
    // surrounding widgets and there are none yet. The form variant has a field and buttons, the
    // other only text.
    SampleContent(const Theme& theme, bool form) : mForm(form)
    {
        setPalette(controlPalette(theme.appearance()));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 18, 20, 18);
        column->setSpacing(10);
        mTitle = new QLabel(form ? u"Save Spot"_s : u"Range presets"_s);
        column->addWidget(mTitle);
        if (form) {
            mBody = new QLabel(u"Name the spot so you can find it on Home."_s);
            column->addWidget(mBody);
            auto* name = new QLineEdit(u"BTN vs BB, single raised"_s);
            column->addWidget(name);
            auto* row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(new QPushButton(u"Cancel"_s));
            row->addWidget(new QPushButton(u"Save"_s));
            column->addLayout(row);
            // Makes the sheet open with the name field focused, so the picture shows the field in
            // that state.
            new OpensOnFieldModifier(this);
        } else {
            mBody = new QLabel(u"UTG open 15%\nBTN open 45%\nBB defend vs BTN"_s);
            column->addWidget(mBody);
        }
    }

protected:
    // Runs once the content sits in its panel, the first point at which the scale can be looked up
    // from here. Fonts and width are set before the base class call.
    void showEvent(QShowEvent* event) override
    {
        const double scale = WorkspaceContext::scaleOf(this);
        mTitle->setFont((mForm ? TypeStyle::heading : TypeStyle::bodyStrong).font(scale));
        mBody->setFont(TypeStyle::body.font(scale));
        // The search goes through nested children too, so it filters by type: labels already have
        // their own styles from the lines above.
        for (QWidget* control : findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control))
                control->setFont(TypeStyle::control.font(scale));
        }
        // Gives 360 at scale 1 and 540 at 1.5, the card widths that the test compares with.
        setFixedWidth(int(360 * scale));
        QWidget::showEvent(event);
    }

private:
    // Kept beyond the constructor because the title's style is chosen only when the content is
    // shown.
    bool mForm;
    QLabel* mTitle = nullptr;
    QLabel* mBody = nullptr;
};

class InWindowPanelRender : public GuiTest {
protected:
    // Writes one picture of the window with its panels. A failed assertion here ends this method
    // only, and the calling test goes on with its next step.
    void render(QWidget& window, const QString& name)
    {
        // Lets pending layout and deletions finish, so that the picture shows the final state.
        settle();
        // Twice the pixels with a pixel ratio of 2: the 1000 by 680 window gives a 2000 by 1360
        // image, while painting still uses the window's own coordinates.
        QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // A new QImage holds undefined pixels, so it is cleared before the window is drawn into
        // it.
        image.fill(Qt::transparent);
        window.render(&image);
        // The folder is a macro the build has to define; mkpath creates its missing parents and
        // also succeeds when it exists.
        const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + u"/"_s + name + u".png"_s;
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
};

} // namespace

// Two themes by two scales with two pictures each make eight files. The theme and window are made
// afresh in each round, and the window comes after the theme it refers to, so it is destroyed
// first.
TEST_F(InWindowPanelRender, APopoverWithACoachMarkAndADimmedSheet)
{
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (double scale : {1.0, 1.5}) {
            const Theme theme(mode);
            // Keeps the file names apart, as in dark-1.5x. Comparing the scale exactly works
            // because it comes from the literals in the loop.
            const QString suffix =
                (mode == ThemeMode::dark ? u"dark"_s : u"light"_s) + (scale == 1.0 ? u"-1x"_s : u"-1.5x"_s);

            StandInWindow window(theme);
            (new WorkspaceContext(&window))->setScale(scale);
            activate(window);
            {
                InWindowPanelAnchor* popover = inWindowPopover(window.ranges, u"Range presets"_s, theme,
                                                               [&theme] { return new SampleContent(theme, false); });
                popover->setPresented(true);
                CoachMark::Spec spec;
                // The button is a direct child of the window, so its geometry is already in the
                // window's coordinates.
                spec.target = QRectF(window.deal->geometry());
                spec.count = CoachMark::Count{2, 5};
                spec.title = u"Deal a flop"_s;
                spec.message = u"Every card you deal sorts the range again into what it makes on this board."_s;
                spec.advance = CoachMark::Advance::button(u"Next"_s, {});
                spec.dismissLabel = u"Skip tour"_s;
                // Lives on the stack of this inner block, so the mark is gone before the sheet is
                // shown and does not appear in the second picture.
                CoachMark mark(spec, theme, &window);
                // A popover closes when focus goes elsewhere, so this also checks that adding the
                // coach mark has not dismissed it.
                ASSERT_TRUE(popover->panel().isShown());
                EXPECT_EQ(mark.resolvedLayout().side, InWindowPlacement::Side::below);
                render(window, u"InWindowPanel-popover-coachmark-"_s + suffix);
                popover->setPresented(false);
                delete popover;
            }

            InWindowPanelAnchor* sheet = inWindowSheet(&window, true, u"Save Spot"_s, theme,
                                                       [&theme] { return new SampleContent(theme, true); });
            sheet->setPresented(true);
            ASSERT_TRUE(sheet->panel().isShown());
            // The card takes its width from the content, which proves that showEvent found the
            // scale of this window's context.
            EXPECT_EQ(sheet->panel().card()->width(), int(360 * scale));
            render(window, u"InWindowPanel-dimmed-sheet-"_s + suffix);
            // Removed while the window and the theme it refers to still exist.
            delete sheet;
        }
    }
}
