/*
 * Turns the outcome of locking a library into what start-up needs, and builds the alert for a
 * refused copy. claim() fills one of its result's three fields, the lock, the alert or the
 * refusal, and logs the two failures. The refusal's texts are plain values made first; a box is
 * then built from them without being shown, and presentRefusal() runs it. The box is a widget, so
 * a QApplication must exist by then.
 */
#include "Corvane/app/SingleInstance.h"

#include "Corvane/app/AppIcon.h"
#include "CorvanePersistence/startup/HomePath.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <type_traits>
#include <variant>

using namespace Qt::StringLiterals;

namespace corvane::SingleInstance {

namespace {

constexpr int iconPixels = 1024;
// Alerts show the application's icon at 64 points; a message box draws its pixmap at full
// size, so it gets the 1024-pixel drawing scaled down to that.
constexpr int iconPoints = 64;

} // namespace

Claim claim(const std::filesystem::path& storeURL)
{
    Claim result;
    StoreLock::Outcome outcome = StoreLock::claim(storeURL);
    // The visitor takes the outcome by non-const reference, which lets the lock be moved out of it
    // into the result.
    std::visit(
        [&](auto& taken) {
            using Outcome = std::decay_t<decltype(taken)>;
            if constexpr (std::is_same_v<Outcome, StoreLock::Busy>) {
                SystemLog::write("[SingleInstance] refused \u2014 another Corvane holds " + storeURL.string());
                result.refused = true;
            } else if constexpr (std::is_same_v<Outcome, StoreLock::Unavailable>) {
                SystemLog::write("[SingleInstance] the library could not be locked: " + taken.reason);
                // Here refused stays false and lock stays null, so a caller must not take a
                // missing lock to mean that another copy is running.
                result.alert = StoreStartup::Alert{StoreStartup::AlertTier::error, std::string(unlockableMessage)};
            } else {
                result.lock = std::move(taken);
            }
        },
        outcome);
    return result;
}

RefusalAlert RefusalAlert::forStore(const std::filesystem::path& storeURL, std::string_view home)
{
    return RefusalAlert{
        u"Corvane is already open on this library"_s,
        QString::fromStdString(HomePath::abbreviated(storeURL.string(), home)) +
            u"\n\nOnly one Corvane can have a library open at a time. Quit the other one first."_s,
        u"Quit"_s,
    };
}

std::unique_ptr<QMessageBox> makeRefusalBox(const RefusalAlert& alert)
{
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(u"Corvane"_s);
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.message);
    box->setInformativeText(alert.informativeText);
    // The box's text format does not reach the informative label, and the path may hold
    // anything a folder name can.
    if (auto* informative = box->findChild<QLabel*>(u"qt_msgbox_informativelabel"_s))
        informative->setTextFormat(Qt::PlainText);
    box->addButton(alert.button, QMessageBox::AcceptRole);
    const QImage icon = AppIcon::render(iconPixels);
    // Without a drawing the box is still returned, just with no icon.
    if (!icon.isNull()) {
        const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        // At a device pixel ratio of 2 the drawing is scaled to 128 pixels a side.
        const int side = qRound(iconPoints * ratio);
        QPixmap pixmap = QPixmap::fromImage(icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // Tagging the pixmap with the ratio makes those 128 pixels cover 64 points; untagged, they
        // would be laid out at twice the size.
        pixmap.setDevicePixelRatio(ratio);
        box->setIconPixmap(pixmap);
    }
    return box;
}

void presentRefusal(const RefusalAlert& alert)
{
    const auto box = makeRefusalBox(alert);
    box->raise();
    box->activateWindow();
    // Blocks in its own event loop until the box is dismissed; the box is destroyed on return.
    box->exec();
}

} // namespace corvane::SingleInstance
