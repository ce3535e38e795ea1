// The update views rendered offscreen in light and dark at two pixel ratios: the offer from
// the header's button, the after-update note from the lockup, the toast, the Updates card
// of the settings window in each of its states, and all of them naming the longest version.

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "Corvane/views/main/UpdateAfterNote.h"
#include "Corvane/views/main/UpdateNoteCard.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/SettingsUpdatesCard.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace updatestest;
using namespace Qt::StringLiterals;

namespace {

// Each mode carries the word that goes into its image names, so the light and dark renders of one
// view never overwrite each other.
const std::vector<std::pair<ThemeMode, QString>> updateRenderModes{{ThemeMode::light, u"light"_s},
                                                                   {ThemeMode::dark, u"dark"_s}};

void saveUpdateRender(QWidget& widget, const QString& name)
{
    // The result is not looked at, because a directory that could not be made shows up as a failed
    // save below.
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    // Pending layout work runs first, since the image takes its size from the widget.
    QCoreApplication::processEvents();
    for (double ratio : {1.0, 1.5}) {
        // The image is sized in device pixels while the widget paints in logical ones: 900 by 420
        // at 1.5 becomes 1350 by 630, and the ratio set on the next line makes the widget fill it.
        QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, so anything the widget leaves unpainted would
        // otherwise be noise.
        image.fill(Qt::transparent);
        widget.render(&image);
        const QString path = QStringLiteral(CORVANE_RENDER_DIR) + u"/updates-%1@%2.png"_s.arg(name).arg(ratio);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

// The header of a window running 1.3, over the window's background, at a workspace scale.
HeaderBar* updateRenderHeader(QWidget& window, const Theme& theme, CommandBus& bus, UpdateChecker& checker,
                              double scale = 1)
{
    // With auto fill on, Qt paints the palette's Window colour behind the children, which is how
    // the theme's background gets into the renders.
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Palette::windowBackground.resolve(theme.appearance()));
    window.setPalette(palette);
    (new WorkspaceContext(&window))->setScale(scale);
    // The window is the parent of both the context and this header and deletes them, so the
    // returned pointer is good only while the window lives. The checker is passed by pointer and
    // has to outlive the window, which is why callers declare it first.
    auto* header = new HeaderBar(HeaderBar::Services{.theme = theme,
                                                     .label = AppVersionLabel::from(u"1.3"_s, {}),
                                                     .bus = bus,
                                                     .updates = &checker,
                                                     .checker = &checker},
                                 &window);
    header->resize(900, HeaderBar::barHeight);
    return header;
}

using UpdateViewsRender = GuiTest;

} // namespace

// One checker feeds both views: the stored last run of 1.2 gives rise to the after-update note,
// and the answer naming 1.4 gives rise to the offer. Each is opened through the checker, waited
// for, rendered and closed again before the next step.
TEST_F(UpdateViewsRender, TheOfferAndTheAfterUpdateNoteFromTheHeader)
{
    for (const auto& [mode, name] : updateRenderModes) {
        Theme theme(mode);
        CommandBus bus;
        UpdateCheckerRig rig;
        rig.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
        // The stored release has the running version, 1.3, and has notes, which together lead to
        // the note. Without a matching release or without notes the update is told in a toast
        // instead.
        rig.defaults().setString(
            u"updatesLastRelease"_s,
            uR"({"version":"1.3","notes":["Equity on paired boards is twice as fast","Range files keep their group colors"]})"_s);
        UpdateChecker& checker = rig.make();
        // The stored values above must be in place before this call, and this call must come
        // before presentPendingAfterUpdate, which shows what it found.
        checker.noteRunningVersion();
        checker.check();
        // The rig answers the request that check() has just made, so the order matters. The last
        // line carries markup to show in the image that tags are drawn as typed.
        rig.answer(updatesRelease(u"1.4"_s, {u"Faster imports"_s,
                                             u"The Next Card grid marks the cards that change the best hand"_s,
                                             u"<b>Notes</b> stay plain text"_s}));
        QWidget window;
        HeaderBar* header = updateRenderHeader(window, theme, bus, checker);
        // Declared after the window, the note is destroyed before the lockup it is anchored to.
        UpdateAfterNote note(*header->lockup(), checker, theme);
        window.resize(900, 420);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        checker.setOfferShown(true);
        // The panel comes up through the event loop, so the render waits for it. A timeout ends
        // the whole test, including the modes still to come.
        ASSERT_TRUE(QTest::qWaitFor([header] { return header->trailing()->offerAnchor()->panel().isShown(); }));
        saveUpdateRender(window, u"offer-"_s + name);
        checker.setOfferShown(false);

        checker.presentPendingAfterUpdate();
        ASSERT_TRUE(QTest::qWaitFor([&note] { return note.anchor()->panel().isShown(); }));
        saveUpdateRender(window, u"note-"_s + name);
        checker.clearAfterUpdateNote();
    }
}

TEST_F(UpdateViewsRender, TheAfterUpdateToast)
{
    for (const auto& [mode, name] : updateRenderModes) {
        UpdateCheckerRig rig;
        // Only the last run is stored and no release, so there are no notes to open and the update
        // is announced by the toast.
        rig.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
        UpdateChecker& checker = rig.make();
        checker.noteRunningVersion();
        // The models are declared before the content view, so they outlive it when a round of the
        // loop ends.
        windowtest::WindowModels models(mode);
        ContentView::Services services = models.services();
        services.updates = &checker;
        services.checker = &checker;
        ContentView content(std::move(services));
        content.resize(900, 500);
        content.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
        checker.presentPendingAfterUpdate();
        // There is no condition to wait on here: the event loop simply runs for 400 ms, which
        // gives the toast time to come in before the image is taken.
        QTest::qWait(400);
        saveUpdateRender(content, u"toast-"_s + name);
    }
}

// Four states in two modes at two ratios make sixteen images. Each state gets its own rig, so no
// answer or stored value carries over from the state before.
TEST_F(UpdateViewsRender, TheUpdatesCardInEachState)
{
    for (const auto& [mode, name] : updateRenderModes) {
        Theme theme(mode);
        for (const QString& state : {u"check-now"_s, u"checking"_s, u"ready"_s, u"no-version"_s}) {
            // The rig's first argument is the running version, and the no-version state is made by
            // giving none.
            UpdateCheckerRig rig(state == u"no-version" ? std::nullopt : std::optional(u"1.3"_s));
            UpdateChecker& checker = rig.make();
            // Check-now is the card before any check. The other states start from a finished one,
            // where 1.4 is news to a running 1.3 and 1.3 is not.
            if (state != u"check-now") {
                checker.check();
                rig.answer(updatesRelease(state == u"ready" ? u"1.4"_s : u"1.3"_s));
            }
            // This second check is left unanswered on purpose, so the card is drawn while it is
            // still under way.
            if (state == u"checking")
                checker.checkNow();
            // Declared before the frame, the pane outlives the card that the frame holds.
            SettingsUpdates pane(checker);
            SettingsPaneFrame frame(u"Privacy & Updates"_s, theme);
            // The clock is the rig's and the zone is fixed at two hours from UTC, so the times in
            // the images do not depend on the machine. The automatic row gets its wash in the
            // ready state only, which puts the washed look into one image per mode and ratio.
            frame.addContent(new SettingsUpdatesCard(
                checker, pane,
                {.showsVersion = true,
                 .showsAutomatic = true,
                 .versionWash = std::nullopt,
                 .automaticWash = state == u"ready" ? std::optional(Palette::accentSoft) : std::nullopt,
                 .automaticCaption = u"Once a day, Corvane asks corvane.example for its newest version number. "
                                     u"Nothing about you or your spots is sent."_s,
                 .now = [&rig] { return rig.now; },
                 .zone = QTimeZone(2 * 3600)},
                theme));
            frame.resize(560, 330);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            saveUpdateRender(frame, u"card-"_s + state + u'-' + name);
        }
    }
}

// One overlong version goes through the title-bar button, the offer and the settings card, at
// workspace scales 1 and 2. Visible text uses the shortened form, while the accessible name keeps
// the whole version.
TEST_F(UpdateViewsRender, TheLongestVersionAFeedCanNameLeavesEachViewItsOwnSize)
{
    // 64 characters with markup in them: the longest version text a feed may name.
    const QString version = u"1.4-<b>bold</b>&amp;"_s + QString(44, u'x');
    // The part with the markup is 20 characters long and the filler 44, which makes exactly 64.
    ASSERT_TRUE(ReleaseInfo::isShowableVersion(version));
    const QString shown = ReleaseInfo::shortVersion(version);
    // The cut keeps the first 24 characters, here the 20 with markup and four of the filler, and
    // adds an ellipsis, so 25 are shown.
    EXPECT_EQ(shown, version.left(24) + u'\u2026');
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // The scale goes into the image names, as in long-version-offer-ws2, so the second round
        // does not overwrite the first.
        const QString suffix = u"-ws"_s + QString::number(scale);
        Theme theme(ThemeMode::light);
        CommandBus bus;
        UpdateCheckerRig rig;
        UpdateChecker& checker = rig.make();
        checker.check();
        rig.answer(updatesRelease(version, {u"Faster imports"_s}));

        QWidget window;
        HeaderBar* header = updateRenderHeader(window, theme, bus, checker, scale);
        window.resize(900, 420);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // The title-bar button names the version cut short, as plain text.
        UpdateButton* button = header->trailing()->updateButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), u"Update "_s + shown);
        // The reference button is built from the shortened text outside the window, so equal sizes
        // at both scales show that neither the full version nor the workspace scale widens the
        // real one.
        EXPECT_EQ(button->sizeHint(), UpdateButton(version.left(24) + u'\u2026', {}, theme).sizeHint());
        EXPECT_EQ(button->accessibleName(), u"Update available: Corvane "_s + version);

        // The offer keeps its width and names the version as text.
        checker.setOfferShown(true);
        ASSERT_TRUE(QTest::qWaitFor([header] { return header->trailing()->offerAnchor()->panel().isShown(); }));
        auto* card = window.findChild<UpdateNoteCard*>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->width(), UpdateNoteCard::cardWidth);
        EXPECT_EQ(card->title()->textFormat(), Qt::PlainText);
        EXPECT_EQ(card->title()->text(), u"Corvane "_s + shown + u" is ready"_s);
        // The title's wanted width must fit the width it got, or its text would be clipped.
        EXPECT_LE(card->title()->sizeHint().width(), card->title()->width());
        // The same 1.0 is expected in both rounds, also when the window's workspace scale is 2.
        // The title is printed to tell which button failed.
        for (const PushButton* cardButton : card->findChildren<PushButton*>())
            EXPECT_EQ(cardButton->ws(), 1.0) << cardButton->spec().title.toStdString();
        saveUpdateRender(window, u"long-version-offer"_s + suffix);
        checker.setOfferShown(false);

        // The settings card's version row stays within the pane.
        SettingsUpdates pane(checker);
        SettingsPaneFrame frame(u"Privacy & Updates"_s, theme);
        auto* updatesCard = new SettingsUpdatesCard(checker, pane,
                                                    {.showsVersion = true,
                                                     .showsAutomatic = true,
                                                     .versionWash = std::nullopt,
                                                     .automaticWash = std::nullopt,
                                                     .automaticCaption = u"Once a day."_s,
                                                     .now = [&rig] { return rig.now; },
                                                     .zone = QTimeZone(0)},
                                                    theme);
        frame.addContent(updatesCard);
        frame.resize(560, 330);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        ASSERT_NE(updatesCard->endText(), nullptr);
        EXPECT_EQ(updatesCard->endText()->text(), shown + u" is ready"_s);
        EXPECT_EQ(updatesCard->endText()->textFormat(), Qt::PlainText);
        // A minimum wider than the card would mean that the long version pushes the row past the
        // pane.
        EXPECT_LE(updatesCard->minimumSizeHint().width(), updatesCard->width());
        saveUpdateRender(frame, u"long-version-card"_s + suffix);

        // The Help menu's answer names only the running version.
        checker.checkNow();
        // The feed's version carries markup after 1.3, and none of it may turn up in the message.
        rig.answer(updatesRelease(u"1.3-<b>bold</b>"_s));
        ASSERT_TRUE(checker.helpAnswer());
        EXPECT_EQ(checker.helpAnswer()->message, u"Corvane 1.3 is the newest version."_s);
    }
}
