/*
 * Covers the claim on a library and what the user is told when it fails. A claim here ends in one
 * of three ways: a held lock, a refusal because another copy holds it, or an alert because the
 * lock could not be taken at all. The remaining tests follow the refusal's texts from the library
 * path to the message box that shows them.
 */
#include "Corvane/app/SingleInstance.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <variant>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

std::filesystem::path libraryIn(const QTemporaryDir& dir)
{
    return std::filesystem::path(dir.path().toStdString()) / "Corvane.store";
}

} // namespace

TEST(SingleInstance, TheFirstClaimHoldsTheLibraryAndTheSecondIsRefused)
{
    QTemporaryDir dir;
    const auto library = libraryIn(dir);
    LogCapture log;
    SingleInstance::Claim first = SingleInstance::claim(library);
    ASSERT_TRUE(first.lock);
    EXPECT_TRUE(first.lock->isHeld());
    EXPECT_FALSE(first.alert);
    EXPECT_FALSE(first.refused);
    EXPECT_TRUE(log.lines().empty());

    // Made from the same process, so the lock has to keep out a second claim and not just other
    // processes.
    const SingleInstance::Claim second = SingleInstance::claim(library);
    EXPECT_TRUE(second.refused);
    EXPECT_FALSE(second.lock);
    EXPECT_FALSE(second.alert);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[SingleInstance] refused \u2014 another Corvane holds " + library.string()}));

    // Dropping the lock is enough to free the library, so a third claim gets it.
    first.lock.reset();
    EXPECT_TRUE(SingleInstance::claim(library).lock);
}

TEST(SingleInstance, ALockThatCannotBeTakenIsAnAlertAndNoRefusal)
{
    QTemporaryDir dir;
    const auto library = libraryIn(dir);
    // A folder where the lock file belongs makes opening it fail, which is a different outcome
    // from finding it locked.
    std::filesystem::create_directories(StoreLock::lockURL(library));
    LogCapture log;
    const SingleInstance::Claim claim = SingleInstance::claim(library);
    EXPECT_FALSE(claim.refused);
    EXPECT_FALSE(claim.lock);
    ASSERT_TRUE(claim.alert);
    // Whether another copy is open cannot be known here, so the claim warns about it and does not
    // refuse.
    EXPECT_EQ(claim.alert->tier, StoreStartup::AlertTier::error);
    EXPECT_EQ(claim.alert->message, "Corvane could not lock this library, so it cannot tell whether another copy of "
                                    "Corvane has it open. Run only one at a time.");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("[SingleInstance] the library could not be locked: could not open "));
}

TEST(SingleInstance, TheRefusalNamesTheLibraryWithTheHomeFolderShortened)
{
    // The home folder is passed in rather than read from the environment, so the shortened path is
    // the same on every machine.
    const auto alert =
        SingleInstance::RefusalAlert::forStore("/home/ann/.local/share/Corvane/Corvane.store", "/home/ann");
    EXPECT_EQ(alert, (SingleInstance::RefusalAlert{
                         u"Corvane is already open on this library"_s,
                         u"~/.local/share/Corvane/Corvane.store\n\nOnly one Corvane can have a library open at a time. "
                         u"Quit the other one first."_s,
                         u"Quit"_s,
                     }));
}

using RefusalBoxTest = GuiTest;

TEST_F(RefusalBoxTest, ShowsTheTextsPlainWithOneQuitButtonAndTheDrawnIcon)
{
    // The path holds tags on purpose: a label that guesses its format would take them as markup
    // and show a bold word instead of the real path.
    const SingleInstance::RefusalAlert alert{u"Corvane is already open on this library"_s,
                                             u"~/<b>Try</b>.store\n\nOnly one."_s, u"Quit"_s};
    const auto box = SingleInstance::makeRefusalBox(alert);
    EXPECT_EQ(box->text(), alert.message);
    EXPECT_EQ(box->informativeText(), alert.informativeText);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    // The box has no getter for the format of its informative text, so the label that shows it is
    // found by its contents.
    const auto informative = std::find_if(labels.begin(), labels.end(),
                                          [&](const QLabel* label) { return label->text() == alert.informativeText; });
    ASSERT_NE(informative, labels.end());
    EXPECT_EQ((*informative)->textFormat(), Qt::PlainText);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), u"Quit"_s);
    EXPECT_EQ(box->buttonRole(box->buttons()[0]), QMessageBox::AcceptRole);
    const QPixmap icon = box->iconPixmap();
    ASSERT_FALSE(icon.isNull());
    // Compared in device-independent units, so the icon may have more pixels on a dense screen.
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(64, 64));
}
