/*
 * Drives the update views as a user would, with clicks and keys, and checks both what they show
 * and what they leave behind in the checker. The fixture's rig makes the checker, answers its
 * requests and records stored values and opened pages. Card tests measure a card alone in a
 * window, offer tests open it from a real header, and the help and after-update tests attach their
 * views to plain widgets. A view changes state through the checker, so tests act on the widget and
 * then read the checker, the rig's stored values or the header.
 */
#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "Corvane/views/main/UpdateAfterNote.h"
#include "Corvane/views/main/UpdateHelpAnswer.h"
#include "Corvane/views/main/UpdateNoteCard.h"
#include "Corvane/views/main/UpdateOfferPopover.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace updatestest;
using namespace Qt::StringLiterals;

namespace {

// Long enough to need at least two lines in the card's text column, which the wrapping checks rely
// on.
const QString updateViewsLongLine =
    u"Imports of large hand-history folders now run in the background and keep the window responsive "
    u"all the way through"_s;

// The top of a child in the card's own coordinates.
int updateViewsTop(const QWidget* child, const QWidget& card)
{
    return child->mapTo(&card, QPoint(0, 0)).y();
}
// This is the first row below the child, not its last row as in QRect::bottom(), so a gap is a
// plain difference: a child at 16 with height 20 ends at 36, and one placed 2 below it starts at
// 38.
int updateViewsBottom(const QWidget* child, const QWidget& card)
{
    return updateViewsTop(child, card) + child->height();
}

// Holds what the views borrow (theme, checker rig, bus) and the one window a test shows, and takes
// them down in an order that leaves no view without what it uses.
class UpdateViewsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
    }
    void TearDown() override
    {
        // The window goes first because its widgets use the checker and the theme, then the rig's
        // checker, then the theme. The base class cleans up last.
        window.reset();
        rig.destroy();
        theme.reset();
        GuiTest::TearDown();
    }

    // A card shown on its own, laid out.
    UpdateNoteCard& showCard(const UpdateNote& note, int buttons)
    {
        // The window owns the card, so the returned reference ends with the window, also when a
        // second call replaces it.
        window = std::make_unique<QWidget>();
        std::vector<QWidget*> shown;
        // Index 0 is Later and a further one is Download, so a count of 1 gives Later alone. The
        // callbacks are empty because the tests using this card only measure it. The buttons have
        // no parent yet and are handed to the card.
        for (int i = 0; i < buttons; ++i)
            shown.push_back(new PushButton(
                {i == 0 ? u"Later"_s : u"Download"_s, MacControlSize::regular, i == 1, true, false, std::nullopt,
                 std::nullopt, std::nullopt},
                [] {}, *theme));
        auto* card = new UpdateNoteCard(note, shown, *theme, window.get());
        // The card knows its size once it is built, so the window can be fitted to it before it is
        // shown.
        window->resize(card->size());
        window->show();
        QCoreApplication::processEvents();
        return *card;
    }

    // The header over a checker that found 1.4, in an active window.
    HeaderBar& showHeader()
    {
        // The checker already holds the answer naming 1.4 when the header is built over it, so the
        // update button is there for openOffer to click.
        UpdateChecker& checker = rig.make();
        checker.check();
        rig.answer(updatesRelease(u"1.4"_s, {u"Faster imports"_s, updateViewsLongLine}));
        window = std::make_unique<QWidget>();
        new WorkspaceContext(window.get());
        auto* header = new HeaderBar(HeaderBar::Services{.theme = *theme,
                                                         .label = AppVersionLabel::from(u"1.3"_s, {}),
                                                         .bus = bus,
                                                         .updates = &checker,
                                                         .checker = &checker},
                                     window.get());
        window->resize(1000, 420);
        header->resize(1000, HeaderBar::barHeight);
        window->show();
        window->activateWindow();
        // Without an active window Qt reports no focus widget, and the key tests could not send
        // keys to where the focus is. The check is not fatal because ASSERT macros work only in
        // functions returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *header;
    }

    // Opens the offer by clicking the header's real button and waits for its panel. It returns
    // null when there is no button or the panel holds something else, so callers assert on the
    // result before using it.
    UpdateOfferPopover* openOffer(HeaderBar& header)
    {
        UpdateButton* button = header.trailing()->updateButton();
        EXPECT_TRUE(button);
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        // Asked for only after the button is known to exist, since the header has no anchor once
        // the button is gone.
        InWindowPanelAnchor* anchor = header.trailing()->offerAnchor();
        EXPECT_TRUE(QTest::qWaitFor([anchor] { return anchor->panel().isShown(); }));
        return qobject_cast<UpdateOfferPopover*>(anchor->panel().content());
    }

    // Keys go to the focused widget, as from a real keyboard, so the tests also cover how a key
    // travels up from there. The fallback serves when nothing has the focus.
    static QWidget* keyTarget(QWidget& fallback)
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : &fallback;
    }

    // Members are destroyed in reverse order, so the window declared last would still go before
    // the theme, rig and bus.
    std::unique_ptr<Theme> theme;
    UpdateCheckerRig rig;
    CommandBus bus;
    std::unique_ptr<QWidget> window;
};

} // namespace

// Checks the full card from top to bottom by the gaps between neighbours, so it does not depend on
// font heights. With three news lines the fixed gaps add up to 16 + 2 + 12 + 6 + 3 + 3 + 12 + 12 +
// 14 = 80, and the parts' own heights make up the rest of the card.
TEST_F(UpdateViewsTest, TheCardStacksItsPartsAtTheirInsetsAndGaps)
{
    const UpdateNote note{u"Corvane 1.5 is ready"_s,
                          u"You have 1.3."_s,
                          {u"One"_s, u"Two"_s, updateViewsLongLine},
                          u"Quit Corvane, then install the new version in place of this one."_s};
    UpdateNoteCard& card = showCard(note, 2);
    EXPECT_EQ(card.width(), 330);
    EXPECT_EQ(card.title()->text(), note.title);
    EXPECT_EQ(card.title()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.title()->pos(), QPoint(16, 16));
    EXPECT_EQ(updateViewsTop(card.subtitle(), card), updateViewsBottom(card.title(), card) + 2);
    ASSERT_TRUE(card.newsHeading());
    EXPECT_EQ(card.newsHeading()->text(), u"WHAT\u2019S NEW"_s);
    EXPECT_EQ(updateViewsTop(card.newsHeading(), card), updateViewsBottom(card.subtitle(), card) + 12);
    // Fatal, because the third line is read by index further down.
    ASSERT_EQ(card.newsLines().size(), 3u);
    EXPECT_EQ(updateViewsTop(card.newsLines()[0], card), updateViewsBottom(card.newsHeading(), card) + 6);
    for (std::size_t i = 1; i < card.newsLines().size(); ++i)
        EXPECT_EQ(updateViewsTop(card.newsLines()[i], card), updateViewsBottom(card.newsLines()[i - 1], card) + 3);
    ASSERT_TRUE(card.caption());
    EXPECT_EQ(updateViewsTop(card.caption(), card), updateViewsBottom(card.newsLines()[2], card) + 12);
    EXPECT_EQ(updateViewsTop(card.buttonRow(), card), updateViewsBottom(card.caption(), card) + 12);
    EXPECT_EQ(updateViewsBottom(card.buttonRow(), card) + 14, card.height());
    // The buttons stand 8 apart at the trailing inset.
    const QList<PushButton*> buttons = card.buttonRow()->findChildren<PushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // QRect::right() is the last column inside the button, so 1 is added to reach its edge before
    // the gap of 8.
    EXPECT_EQ(buttons[0]->geometry().right() + 1 + 8, buttons[1]->x());
    // Maps the point just past the button's right side, which has to be at 330 - 16 = 314.
    EXPECT_EQ(buttons[1]->mapTo(&card, QPoint(buttons[1]->width(), 0)).x(), 330 - 16);

    // The long line wraps under itself, right of the bullet's column.
    QLabel* wrapped = card.newsLines()[2]->text();
    // The text starts at 32: the card's inset of 16 and then the bullet's column of 16.
    EXPECT_EQ(wrapped->mapTo(&card, QPoint(0, 0)).x(), 16 + 16);
    // What is left for the text is 330 less the inset, the bullet's column and the trailing inset,
    // so 282.
    EXPECT_EQ(wrapped->width(), 330 - 16 - 16 - 16);
    EXPECT_GE(wrapped->height(), 2 * QFontMetrics(wrapped->font()).lineSpacing());
    EXPECT_EQ(wrapped->text(), updateViewsLongLine);

    EXPECT_EQ(card.title()->font().weight(), QFont::Bold);
    // Sizes are compared as ratios, 13 to 12 here and 11 to 12 below, so the check holds whatever
    // factor the fonts are scaled by.
    EXPECT_DOUBLE_EQ(card.title()->font().pointSizeF() / card.newsLines()[0]->text()->font().pointSizeF(), 13.0 / 12);
    EXPECT_DOUBLE_EQ(card.subtitle()->font().pointSizeF() / card.newsLines()[0]->text()->font().pointSizeF(),
                     11.0 / 12);
    EXPECT_EQ(card.newsHeading()->font().weight(), QFont::DemiBold);
    // 0.12 em of 10, as near as the font keeps it.
    EXPECT_NEAR(card.newsHeading()->font().letterSpacing(), 1.2, 1.0 / 64);
}

// The missing parts must take their gaps with them: a single gap of 12 is left between subtitle
// and buttons.
TEST_F(UpdateViewsTest, ACardWithoutNewsOrCaptionHasItsButtonsUnderTheHeader)
{
    UpdateNoteCard& card = showCard({u"Corvane is now 1.3"_s, u"Updated from 1.2."_s, {}, std::nullopt}, 1);
    EXPECT_FALSE(card.newsHeading());
    EXPECT_FALSE(card.caption());
    EXPECT_EQ(updateViewsTop(card.buttonRow(), card), updateViewsBottom(card.subtitle(), card) + 12);
    EXPECT_EQ(updateViewsBottom(card.buttonRow(), card) + 14, card.height());
}

TEST_F(UpdateViewsTest, TheOffersLaterAnswersEscapeAndPutsTheVersionOff)
{
    HeaderBar& header = showHeader();
    UpdateOfferPopover* offer = openOffer(header);
    ASSERT_TRUE(offer && offer->card());
    EXPECT_EQ(offer->card()->title()->text(), u"Corvane 1.4 is ready"_s);
    EXPECT_EQ(offer->card()->subtitle()->text(), u"You have 1.3."_s);
    ASSERT_EQ(offer->card()->newsLines().size(), 2u);
    EXPECT_EQ(offer->card()->newsLines()[0]->text()->text(), u"Faster imports"_s);
    EXPECT_EQ(offer->card()->caption()->text(),
              u"Download opens corvane.example in your browser. Quit Corvane, then install the new version in place "
              u"of this one."_s);
    ASSERT_TRUE(offer->laterButton() && offer->downloadButton());
    EXPECT_FALSE(offer->laterButton()->spec().isDefault);
    EXPECT_TRUE(offer->downloadButton()->spec().isDefault);

    // Escape has to do the same as Later: close the offer and store 1.4 as put off. The button and
    // its anchor then leave the header, and no page is opened.
    QTest::keyClick(keyTarget(*offer), Qt::Key_Escape);
    EXPECT_FALSE(rig.checker().isOfferShown());
    EXPECT_EQ(rig.defaults().string(u"updatesLaterVersion"_s), u"1.4"_s);
    EXPECT_FALSE(header.trailing()->updateButton());
    EXPECT_FALSE(header.trailing()->offerAnchor());
    EXPECT_TRUE(rig.opened.empty());

    // Opened while put off, the offer shows nothing.
    const UpdateOfferPopover empty(rig.checker(), *theme);
    EXPECT_FALSE(empty.card());
    // With no card to hold, the popover takes up no room either.
    EXPECT_EQ(empty.size(), QSize(0, 0));
}

TEST_F(UpdateViewsTest, TheOffersDownloadClosesItThenOpensTheDownloadPageOnce)
{
    HeaderBar& header = showHeader();
    UpdateOfferPopover* offer = openOffer(header);
    ASSERT_TRUE(offer && offer->downloadButton());
    // Return reaches Download because it is the default button.
    QTest::keyClick(keyTarget(*offer), Qt::Key_Return);
    EXPECT_FALSE(rig.checker().isOfferShown());
    // Comparing the whole list also proves that the page was opened just once.
    EXPECT_EQ(rig.opened, (std::vector<QUrl>{QUrl(u"https://corvane.example/download?from=app"_s)}));
    // The rig notes whether the offer was still shown at each opening, so a single false means
    // that it was closed first.
    EXPECT_EQ(rig.offerShownWhenOpened, std::vector<bool>{false});
    // Nothing is put off: the button stays and opens the offer again.
    EXPECT_FALSE(rig.checker().laterVersion());
    ASSERT_TRUE(header.trailing()->updateButton());

    // This rig gets no value for its second argument, and its offer then has Later but no
    // Download. The popover is built directly from the checker, without the offer having been set
    // as shown.
    UpdateCheckerRig siteless(u"1.3"_s, std::nullopt);
    siteless.make();
    siteless.checker().check();
    siteless.answer(updatesRelease(u"1.4"_s));
    const UpdateOfferPopover plain(siteless.checker(), *theme);
    ASSERT_TRUE(plain.card());
    EXPECT_TRUE(plain.laterButton());
    EXPECT_FALSE(plain.downloadButton());
}

TEST_F(UpdateViewsTest, TheHelpAnswerIsAnAlertWithOneOKThatClearsIt)
{
    UpdateChecker& checker = rig.make();
    window = std::make_unique<QWidget>();
    window->resize(600, 400);
    window->show();
    UpdateHelpAnswer answer(*window, checker);
    checker.checkNow();
    // An empty answer stands for a server that did not reply.
    rig.answer(std::nullopt);
    // There may be no box until the alert is up, so the condition checks the pointer before using
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.alert().box() && answer.alert().box()->isVisible(); }));
    QMessageBox* box = answer.alert().box();
    EXPECT_EQ(box->text(), u"Corvane couldn\u2019t check for updates"_s);
    EXPECT_EQ(box->informativeText(), u"corvane.example didn\u2019t answer. Check your connection, then try again."_s);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), u"OK"_s);
    QTest::mouseClick(box->buttons()[0], Qt::LeftButton);
    EXPECT_FALSE(checker.helpAnswer());

    checker.checkNow();
    rig.answer(updatesRelease(u"1.3"_s));
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.alert().box() && answer.alert().box()->isVisible(); }));
    // The box is asked for again, as the earlier pointer belongs to the alert that was closed.
    EXPECT_EQ(answer.alert().box()->text(), u"You\u2019re up to date"_s);
    QTest::keyClick(answer.alert().box(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&checker] { return !checker.helpAnswer(); }));
}

TEST_F(UpdateViewsTest, TheAfterUpdateNoteOpensFromTheLockupAndAnyCloseClearsIt)
{
    rig.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
    rig.defaults().setString(u"updatesLastRelease"_s, uR"({"version":"1.3","notes":["Faster"]})"_s);
    UpdateChecker& checker = rig.make();
    checker.noteRunningVersion();
    window = std::make_unique<QWidget>();
    window->resize(800, 400);
    auto* lockup = new QWidget(window.get());
    // A plain widget stands in for the lockup, since the note needs only something to be anchored
    // to.
    lockup->setGeometry(16, 10, 90, 24);
    UpdateAfterNote note(*lockup, checker, *theme);
    window->show();
    checker.presentPendingAfterUpdate();
    InWindowPanelAnchor* anchor = note.anchor();
    ASSERT_TRUE(QTest::qWaitFor([anchor] { return anchor->panel().isShown(); }));
    EXPECT_EQ(anchor->panel().label(), u"Corvane is now 1.3"_s);
    auto* popover = qobject_cast<UpdateAfterPopover*>(anchor->panel().content());
    ASSERT_TRUE(popover && popover->okButton());
    EXPECT_EQ(popover->card()->subtitle()->text(), u"Updated from 1.2."_s);
    EXPECT_TRUE(popover->okButton()->spec().isDefault);
    QTest::mouseClick(popover->okButton(), Qt::LeftButton);
    EXPECT_FALSE(checker.afterUpdateNote());
    // The checker drops the note at the click, while the panel may need the event loop to go away.
    EXPECT_TRUE(QTest::qWaitFor([anchor] { return !anchor->panel().isShown(); }));

    // A second launch: the note again, dismissed by the panel's own way out.
    UpdateChecker& again = rig.make();
    // The first launch stored 1.3 as the last run, so 1.2 has to be put back or there would be no
    // update to tell of. The stored release is still there from above.
    rig.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
    again.noteRunningVersion();
    UpdateAfterNote second(*lockup, again, *theme);
    again.presentPendingAfterUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&second] { return second.anchor()->panel().isShown(); }));
    second.anchor()->panel().dismiss();
    EXPECT_FALSE(again.afterUpdateNote());
    // Unlike Later in the offer, closing this note puts no version off.
    EXPECT_FALSE(rig.defaults().contains(u"updatesLaterVersion"_s));
    EXPECT_EQ(rig.defaults().string(u"updatesLastRunVersion"_s), u"1.3"_s);
}
