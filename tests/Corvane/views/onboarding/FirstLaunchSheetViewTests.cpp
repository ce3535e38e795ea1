/*
 * Drives the first-launch sheet as a user would, with clicks, key presses and link activations,
 * and checks its texts, geometry, recorded answers and opened links. The fixture's make() builds a
 * fresh theme, model and sheet, and what the model reports collects in two vectors that make()
 * does not empty. A step change travels from the model's stepChanged signal to the sheet's
 * showStep, so a test can turn the page through a control or through the model. Two of the tests
 * also save pictures of the sheet under CORVANE_RENDER_DIR; for these they check only that the
 * files could be written.
 */
#include "Corvane/components/design/AnswerChoiceButtonStyle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/onboarding/FirstLaunchSheet.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The expected consent links are this root followed directly by privacy or terms. An empty root in
// its place gives a model without policies.
const QString firstLaunchSiteRoot = u"https://corvane.example/"_s;

// The sheet over a model of its own, shown, with what the model records and opens.
class FirstLaunchSheetView : public GuiTest {
protected:
    // The sheet goes while the application is still there.
    void TearDown() override
    {
        sheet.reset();
        GuiTest::TearDown();
    }

    // Replaces the three objects in the order they depend on each other. The ASSERT inside leaves
    // only this helper, so after a window that is never exposed the test is marked failed but its
    // caller still goes on.
    void make(FirstLaunch::Step step, ThemeMode mode = ThemeMode::light, QString root = firstLaunchSiteRoot)
    {
        // The old sheet was built on references to the old model and theme, so it has to go before
        // the assignments below destroy them.
        sheet.reset();
        theme = std::make_unique<Theme>(mode);
        // Both callbacks only append to the fixture's vectors, so an answer or a link reported
        // twice shows up as an extra element.
        model = std::make_unique<FirstLaunch>(
            step, *defaults,
            FirstLaunch::Recording{
                .record = [this](HeardFrom answer) { recorded.push_back(answer); },
            },
            [this](const QUrl& url) { opened.push_back(url); }, std::move(root));
        sheet = std::make_unique<FirstLaunchSheet>(*model, *theme);
        QObject::connect(model.get(), &FirstLaunch::stepChanged, sheet.get(), &FirstLaunchSheet::showStep);
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        // As the panel does when it opens: the keys go to the page's first control.
        sheet->setFocus(Qt::OtherFocusReason);
    }

    // Lists the texts of the page on show. isVisibleTo() leaves out labels that are hidden
    // themselves or sit under a hidden parent, whether or not the window is exposed. The tests
    // index into the result, so its order matters: the title first, then the line below it.
    std::vector<QString> labelTexts() const
    {
        std::vector<QString> texts;
        for (const QLabel* label : sheet->findChildren<QLabel*>())
            if (label->isVisibleTo(sheet.get()))
                texts.push_back(label->text());
        return texts;
    }

    // Measures the face that the style draws, not the widget's own rectangle, and moves it into
    // window coordinates so that the faces of two chips can be compared.
    static QRectF faceOf(const QAbstractButton* chip)
    {
        return AnswerChoiceButtonStyle::faceRect(chip->rect()).translated(chip->mapTo(chip->window(), QPoint()));
    }

    preferencestest::PreferencesFile file;
    // Initialised from file, so file must stay declared above it. Destruction runs the other way
    // round and takes the preferences before the file.
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<Theme> theme;
    std::unique_ptr<FirstLaunch> model;
    // Declared after the theme and the model it refers to, so that it is also destroyed before
    // them.
    std::unique_ptr<FirstLaunchSheet> sheet;
    std::vector<HeardFrom> recorded;
    std::vector<QUrl> opened;
};

} // namespace

TEST_F(FirstLaunchSheetView, TheWelcomePageSaysThePromiseAndTheConsent)
{
    make(FirstLaunch::Step::welcome);
    const std::vector<QString> texts = labelTexts();
    // An ASSERT, because the lines below index into the vector and must not run on a shorter one.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], u"Welcome to Corvane"_s);
    EXPECT_EQ(texts[1], u"See what a range makes on any board and how a hand does against it. Your spots, ranges "
                        u"and hands stay on your computer."_s);
    QLabel* consent = sheet->consentLine();
    // The consent is rich text. Passing it through a document strips the markup, so the wording
    // can be compared as a whole, while the checks after it look for the link, its decoration and
    // its colour in the raw HTML.
    QTextDocument plain;
    plain.setHtml(consent->text());
    EXPECT_EQ(plain.toPlainText(), u"By pressing Continue, you agree to the Privacy Policy and the Terms of Use."_s);
    EXPECT_TRUE(consent->text().contains(u"href=\"https://corvane.example/privacy\""_s));
    EXPECT_TRUE(consent->text().contains(u"text-decoration:none"_s));
    // Resolved for light because make() was called with its default mode.
    EXPECT_TRUE(consent->text().contains(Palette::accentStrong.resolve(Appearance::light).name()));
    EXPECT_EQ(sheet->continueButton()->text(), u"Continue"_s);
    EXPECT_EQ(sheet->width(), 440);
    EXPECT_EQ(sheet->avatarVariant(), u"teal"_s);
    ASSERT_TRUE(sheet->avatarRect());
    EXPECT_EQ(*sheet->avatarRect(), QRect(28, 28, 48, 48));
    EXPECT_TRUE(sheet->continueButton()->hasFocus());
    // The title stands 16 under the picture.
    const QLabel* title = sheet->findChildren<QLabel*>().front();
    EXPECT_EQ(title->mapTo(sheet.get(), QPoint()).y(), 28 + 48 + 16);

    // Without a site there is nothing to agree to: the line says what the build sends.
    make(FirstLaunch::Step::welcome, ThemeMode::dark, QString());
    // A plain-text label cannot carry an anchor, so without a site the line has nothing to click.
    // setOutreach() is not called here, and the wording is that of the {false, false} case in the
    // next test.
    EXPECT_EQ(sheet->consentLine()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->consentLine()->text(), u"This build has no privacy policy or terms to agree to. It sends no "
                                            u"usage data and never checks for updates."_s);
    EXPECT_EQ(sheet->avatarVariant(), u"ink"_s);
    // An unknown variant name gives a result that tests false, not some other picture.
    EXPECT_FALSE(brandAvatarURL(u"missing"_s));
    EXPECT_TRUE(brandAvatarURL(u"ink"_s));
}

TEST_F(FirstLaunchSheetView, ABuildWithoutASiteSaysWhatItSendsAndChecks)
{
    struct Case {
        FirstLaunch::Outreach outreach;
        QString line;
    };
    const QString opening = u"This build has no privacy policy or terms to agree to. "_s;
    // The first flag picks the clause on usage data and the second the clause on update checks. So
    // {true, false} must say that data is sent and can be turned off, and that updates are never
    // checked for.
    const Case cases[] = {
        {{false, false}, opening + u"It sends no usage data and never checks for updates."_s},
        {{true, false},
         opening +
             u"It sends anonymous usage data, which you can turn off in Settings, and never checks for updates."_s},
        {{false, true}, opening + u"It sends no usage data, and asks once a day for the newest version number."_s},
        {{true, true},
         opening + u"It sends anonymous usage data, which you can turn off in Settings, and asks once a "
                   u"day for the newest version number."_s},
    };
    for (const Case& c : cases) {
        // The callbacks are left empty because only the text is read. No sheet is needed either.
        FirstLaunch launch(FirstLaunch::Step::welcome, *defaults, {}, {}, QString());
        launch.setOutreach(c.outreach);
        EXPECT_TRUE(launch.hasNoPolicies());
        EXPECT_EQ(launch.noPoliciesLine(), c.line);
    }
    // The counterpart: built the same way but with a root, so it is the root that decides whether
    // there are policies.
    FirstLaunch sited(FirstLaunch::Step::welcome, *defaults, {}, {}, firstLaunchSiteRoot);
    EXPECT_FALSE(sited.hasNoPolicies());

    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // mkpath on "." creates the render folder itself along with missing parents, and also succeeds
    // when the folder is already there.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const int scale : {1, 2}) {
            make(FirstLaunch::Step::welcome, mode, QString());
            // The image has scale times the sheet's pixels, and the device pixel ratio lets
            // render() keep to the sheet's own coordinates: at scale 2 a sheet 440 wide fills 880
            // pixels.
            QImage image(sheet->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            // A new QImage holds uninitialised pixels and DrawChildren paints no window
            // background, so the image has to be filled first.
            image.fill(mode == ThemeMode::light ? Qt::white : QColor(0x1B2026));
            // The panel paints the surface under the sheet.
            sheet->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_TRUE(image.save(folder.filePath(u"first-launch-no-site-%1@%2.png"_s.arg(name).arg(scale))));
        }
}

// Follows the whole path: the key presses Continue, the model moves to the question, and its
// signal makes the sheet swap pages and hand the focus to the first chip.
TEST_F(FirstLaunchSheetView, ReturnOnTheWelcomeShowsTheQuestionWithItsChipsInTwoColumns)
{
    make(FirstLaunch::Step::welcome);
    QTest::keyClick(sheet->continueButton(), Qt::Key_Return);
    ASSERT_EQ(model->step(), FirstLaunch::Step::question);
    const std::vector<QString> texts = labelTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"Where did you hear about Corvane?"_s);
    EXPECT_EQ(texts[1], u"One click answers. It helps us find players like you."_s);

    const QList<QAbstractButton*>& chips = sheet->answerButtons();
    std::vector<QString> titles;
    for (const QAbstractButton* chip : chips)
        titles.push_back(chip->text());
    EXPECT_EQ(titles, (std::vector<QString>{u"Search"_s, u"AI"_s, u"X"_s, u"Reddit"_s, u"Poker forum"_s,
                                            u"YouTube/Twitch"_s, u"Friend"_s, u"Other"_s}));
    // The chips fill the grid row by row, so a row holds the indices 2 * row and 2 * row + 1: row
    // 1 holds X and Reddit.
    for (int row = 0; row < 4; ++row) {
        const QRectF left = faceOf(chips[2 * row]);
        const QRectF right = faceOf(chips[2 * row + 1]);
        EXPECT_NEAR(left.height(), 34, 0.5);
        EXPECT_NEAR(left.width(), right.width(), 1.0);
        EXPECT_NEAR(right.left() - left.right(), 8, 1.0);
        EXPECT_NEAR(left.top(), right.top(), 0.5);
        // Row 0 has nothing above it. For the others 2 * row - 2 is the left chip of the row
        // before.
        if (row > 0) {
            EXPECT_NEAR(left.top() - faceOf(chips[2 * row - 2]).bottom(), 8, 1.0);
        }
    }
    const QRect skip(sheet->skipButton()->mapTo(sheet.get(), QPoint()), sheet->skipButton()->size());
    EXPECT_EQ(sheet->skipButton()->text(), u"Skip"_s);
    // QRect::right() is the last column inside the rectangle, left + width - 1, hence the extra 1:
    // with a sheet 440 wide and a margin of 28 the button ends at column 411.
    EXPECT_EQ(skip.right(), sheet->width() - 28 - 1);
    EXPECT_TRUE(chips.first()->hasFocus());
}

TEST_F(FirstLaunchSheetView, EachChipRecordsItsOwnAnswerOnceAndCloses)
{
    for (std::size_t i = 0; i < FirstLaunchSheet::choices().size(); ++i) {
        const FirstLaunchSheet::Choice& choice = FirstLaunchSheet::choices()[i];
        SCOPED_TRACE(choice.title.toStdString());
        // Emptied by hand, so that the comparison below sees the answers of this choice alone.
        recorded.clear();
        make(FirstLaunch::Step::question);
        // Buttons and choices are paired by index, so both lists must keep the same order.
        QAbstractButton* chip = sheet->answerButtons()[qsizetype(i)];
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(model->step(), FirstLaunch::Step::closed);
        // The sheet object outlives the closing, so this click still reaches the chip. It must not
        // add a second answer.
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(recorded, std::vector{choice.value});
    }
    recorded.clear();
    make(FirstLaunch::Step::question);
    QTest::mouseClick(sheet->skipButton(), Qt::LeftButton);
    // Skipping is recorded as an answer of its own, not as a missing one.
    EXPECT_EQ(recorded, std::vector{HeardFrom::skipped});
}

// openLink() tells whether the link is one of the sheet's own, not whether a page was opened: on
// the question page it still returns true for the terms while opened stays at 3.
TEST_F(FirstLaunchSheetView, TheConsentLinksOpenTheirPageOnceAndNothingElse)
{
    make(FirstLaunch::Step::welcome);
    EXPECT_TRUE(sheet->openLink(QUrl(u"https://corvane.example/privacy"_s)));
    EXPECT_TRUE(sheet->openLink(QUrl(u"https://corvane.example/terms"_s)));
    EXPECT_FALSE(sheet->openLink(QUrl(u"https://elsewhere.example/"_s)));
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(u"https://corvane.example/privacy"_s),
                                         QUrl(u"https://corvane.example/terms"_s)}));
    // The label hands a click on its anchor to the same handler.
    emit sheet->consentLine()->linkActivated(u"https://corvane.example/privacy"_s);
    EXPECT_EQ(opened.size(), 3u);
    // Only the welcome page opens them.
    model->setStep(FirstLaunch::Step::question);
    EXPECT_TRUE(sheet->openLink(QUrl(u"https://corvane.example/terms"_s)));
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(FirstLaunchSheetView, RendersBothPagesInLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        for (const FirstLaunch::Step step : {FirstLaunch::Step::welcome, FirstLaunch::Step::question}) {
            // Kept outside the scale loop, since both scales can paint the same sheet.
            make(step, mode);
            for (const double scale : {1.0, 1.5}) {
                QImage image(sheet->size() * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                // Stands in for the panel's surface, in the colour of the theme that make() has
                // just built.
                image.fill(Palette::surface.resolve(theme->appearance()));
                sheet->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                const QString path =
                    folder.filePath(u"first-launch-%1-%2@%3.png"_s
                                        .arg(step == FirstLaunch::Step::welcome ? u"welcome"_s : u"question"_s)
                                        .arg(QString::fromLatin1(name))
                                        .arg(scale));
                EXPECT_TRUE(image.save(path)) << path.toStdString();
            }
        }
    }
}
