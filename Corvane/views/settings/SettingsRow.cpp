/*
 * Builds a settings row inside the chrome that gives it its insets, divider and wash: the words on
 * the left, the control on the right. Both words sit in one container, so a single opacity effect
 * on it dims them together and leaves the control alone. That effect is also the only record of
 * the dimmed state. settingsRowSwitch() makes a switch that fits as such a control.
 */
#include "Corvane/views/settings/SettingsRow.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

// The base class gets a new, empty widget as its content, and the body fills it afterwards. The
// control may be null, and the row then holds only its words.
SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& caption, bool isEnabled, QWidget* control,
                         const Theme& theme, QWidget* parent)
    : SettingsRowChrome(new QWidget, true, theme, parent), mControl(control)
{
    // The labels and the control side by side, centred, 16 apart.
    QWidget* content = this->content();
    content->setMinimumHeight(minimumHeight);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    mLabels = new QWidget(content);
    auto* column = new QVBoxLayout(mLabels);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    mTitle = new SettingsText(title, TypeStyle::body, Palette::textPrimary, true, theme, mLabels);
    column->addWidget(mTitle);
    if (caption) {
        mCaption = new SettingsText(*caption, TypeStyle::caption, Palette::textSecondary, true, theme, mLabels);
        column->addWidget(mCaption);
    }
    // The stretch of 1 gives the words all the spare width, while the control, at 0, gets none of
    // it.
    line->addWidget(mLabels, 1, Qt::AlignVCenter);
    if (control)
        line->addWidget(control, 0, Qt::AlignVCenter);
    setRowEnabled(isEnabled);
}

void SettingsRow::setRowEnabled(bool isEnabled)
{
    if (isEnabled) {
        // Qt deletes the installed effect here, so labelOpacity() finds none and answers 1.0.
        mLabels->setGraphicsEffect(nullptr);
        return;
    }
    // The words are already dimmed, so a repeated call keeps the effect in place.
    if (mLabels->graphicsEffect())
        return;
    auto* dim = new QGraphicsOpacityEffect(mLabels);
    dim->setOpacity(disabledOpacity);
    mLabels->setGraphicsEffect(dim);
}

double SettingsRow::labelOpacity() const
{
    const auto* dim = qobject_cast<const QGraphicsOpacityEffect*>(mLabels->graphicsEffect());
    return dim ? dim->opacity() : 1.0;
}

MacToggle* settingsRowSwitch(const QString& title, const std::optional<QString>& caption, Binding<bool> binding,
                             const Theme& theme, const std::optional<QString>& whyDisabled)
{
    // The switch is disabled by the presence of a reason, not by its text: an empty string still
    // disables it. It is created without a parent and gets one when a row's layout takes it in.
    return new MacToggle(std::move(binding),
                         MacToggle::Options{.label = title,
                                            .kind = MacToggle::Kind::switch_,
                                            .size = MacControlSize::regular,
                                            .caption = caption,
                                            .showsLabel = false,
                                            .isEnabled = !whyDisabled,
                                            .whyDisabled = whyDisabled,
                                            .help = std::nullopt},
                         theme);
}

} // namespace corvane
