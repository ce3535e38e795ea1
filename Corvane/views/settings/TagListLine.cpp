/*
 * Lays out given widgets as one list line inside the row chrome and paints an optional hairline
 * along its top edge.
 */
#include "Corvane/views/settings/TagListLine.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/SettingsRowDivider.h"

#include <QHBoxLayout>
#include <QPainter>

#include <utility>

namespace corvane {

// The content is built before the base class exists, which is why lineContent is static and uses
// only its arguments.
TagListLine::TagListLine(const std::vector<QWidget*>& parts, int spacing, std::optional<HomeTagRegistry::Entry> entry,
                         const Theme& theme)
    : SettingsRowChrome(lineContent(parts, spacing), false, theme), mEntry(std::move(entry)), mTheme(theme)
{
}

void TagListLine::setHairline(bool shown)
{
    if (shown == mHairline)
        return;
    mHairline = shown;
    update();
}

void TagListLine::paintEvent(QPaintEvent* event)
{
    // The chrome paints first so that the hairline lies on top of it.
    SettingsRowChrome::paintEvent(event);
    if (!mHairline)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(SettingsRowDivider::inset, 0, width() - 2 * SettingsRowDivider::inset, 1),
                     Palette::divider.resolve(mTheme.appearance()));
}

// A null part stands for flexible space, which pushes the parts after it to the right; the other
// parts become children of the content widget.
QWidget* TagListLine::lineContent(const std::vector<QWidget*>& parts, int spacing)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* part : parts) {
        if (!part) {
            // The flexible space: at least 4 beyond the spacing on either side.
            line->addSpacing(4 - spacing);
            line->addStretch(1);
            continue;
        }
        line->addWidget(part, 0, Qt::AlignVCenter);
    }
    return content;
}

} // namespace corvane
