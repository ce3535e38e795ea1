/*
 * Stacks a header, a card of rows and a footer in one column without spacing of its own. The gaps
 * are added together with the header and the footer, so a part that is left out leaves no gap
 * behind. The widgets passed in become part of the section's widget tree.
 */
#include "Corvane/views/settings/SettingsSection.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/settings/SettingsCard.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

SettingsSection::SettingsSection(const std::optional<QString>& title, const std::vector<QWidget*>& rows,
                                 QWidget* accessory, QWidget* footer, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTitle(title)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (title) {
        mHeader = new QWidget(this);
        mHeader->setMinimumHeight(headerMinimumHeight);
        auto* line = new QHBoxLayout(mHeader);
        line->setContentsMargins(headerInset, 0, headerInset, 0);
        line->setSpacing(8);
        // Shown in capitals; the stored title keeps its case.
        mHeaderTitle =
            new SettingsText(title->toUpper(), TypeStyle::eyebrow, Palette::textSecondary, false, theme, mHeader);
        line->addWidget(mHeaderTitle, 0, Qt::AlignVCenter);
        // The stretch takes the spare width and so pushes the accessory to the right end.
        line->addStretch(1);
        if (accessory)
            line->addWidget(accessory, 0, Qt::AlignVCenter);
        column->addWidget(mHeader);
        column->addSpacing(gap);
    } else if (accessory) {
        // No header, so nowhere for the accessory.
        accessory->hide();
        // The section still becomes the parent, so the accessory is deleted with it and not left
        // without an owner.
        accessory->setParent(this);
    }
    mCard = new SettingsCard(rows, this);
    column->addWidget(mCard);
    if (footer) {
        column->addSpacing(gap);
        // footer() returns this wrapper, which carries the side insets, and not the widget that
        // was passed in.
        mFooter = new QWidget(this);
        auto* inset = new QVBoxLayout(mFooter);
        inset->setContentsMargins(footerInset, 0, footerInset, 0);
        inset->addWidget(footer);
        column->addWidget(mFooter);
    }
}

QWidget* SettingsSection::footerText(const QString& text, const Theme& theme)
{
    // The text has no parent yet. It gets one when it is passed to a section as its footer.
    return new SettingsText(text, TypeStyle::caption, Palette::textSecondary, true, theme);
}

} // namespace corvane
