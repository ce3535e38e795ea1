#pragma once

#include "Corvane/components/design/Theme.h"

#include <QObject>
#include <QPalette>

namespace corvane {

// Gives the platform's own widgets (the menu bar and menus, message boxes, tooltips, file
// dialogs) the design's colours: it sets the application palette and the tooltip palette from
// the colour tokens in the theme's appearance, now and whenever that appearance changes. The
// desktop's palette is kept aside, so that the System appearance still follows the desktop
// rather than reading our palette back; when the desktop's theme changes, the new desktop
// palette is read once before ours goes on again. One per application, for its theme.
class ApplicationPalette : public QObject {
    Q_OBJECT

public:
    explicit ApplicationPalette(Theme& theme, QObject* parent = nullptr);
    // Gives the application the desktop's palettes back.
    ~ApplicationPalette() override;

    // The application and tooltip palette of an appearance, from the tokens.
    static QPalette palette(Appearance appearance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void readDesktop();

    Theme& mTheme;
    QPalette mDesktopToolTips;
    bool mReading = false;
    bool mReadPending = false;
};

} // namespace corvane
