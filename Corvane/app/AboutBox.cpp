#include "Corvane/app/AboutBox.h"

#include "Corvane/app/AppIcon.h"
#include "Corvane/app/AppVersionLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace corvane {

QMessageBox* makeAboutBox(const AboutPanelOptions& options, QWidget* parent)
{
    QString text = options.applicationName;
    if (options.applicationVersion) {
        text += u"\nVersion "_s + *options.applicationVersion;
        if (options.version)
            text += u" ("_s + *options.version + u")"_s;
    }
    text += u"\n"_s + options.credits;
    auto* about = new QMessageBox(QMessageBox::NoIcon, u"About Corvane"_s, text, QMessageBox::Ok, parent);
    about->setTextFormat(Qt::PlainText);
    // Drawn for the screen's pixels, so it stays sharp on a scaled desktop.
    const double ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    QPixmap icon = QPixmap::fromImage(AppIcon::render(qRound(64 * ratio)));
    icon.setDevicePixelRatio(ratio);
    about->setIconPixmap(icon);
    // Where the desktop's style asks for icons on dialog buttons, the standard button takes one.
    for (QAbstractButton* button : about->buttons())
        button->setIcon(QIcon());
    return about;
}

} // namespace corvane
