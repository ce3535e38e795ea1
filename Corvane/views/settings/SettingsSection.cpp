#include "Corvane/views/settings/SettingsSection.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QHBoxLayout>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace corvane {

QPainterPath SettingsCard::shape(const QSizeF& size)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    return shape;
}

SettingsCard::SettingsCard(const std::vector<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), mRows(new QVBoxLayout(this))
{
    mRows->setContentsMargins(0, 0, 0, 0);
    mRows->setSpacing(0);
    for (QWidget* row : rows)
        addRow(row);
}

void SettingsCard::addRow(QWidget* row)
{
    mRows->addWidget(row);
}

void SettingsCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A washed row keeps inside the rounded corners.
    setMask(QRegion(shape(size()).toFillPolygon().toPolygon()));
}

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
        line->addStretch(1);
        if (accessory)
            line->addWidget(accessory, 0, Qt::AlignVCenter);
        column->addWidget(mHeader);
        column->addSpacing(gap);
    } else if (accessory) {
        // No header, so nowhere for the accessory.
        accessory->hide();
        accessory->setParent(this);
    }
    mCard = new SettingsCard(rows, this);
    column->addWidget(mCard);
    if (footer) {
        column->addSpacing(gap);
        mFooter = new QWidget(this);
        auto* inset = new QVBoxLayout(mFooter);
        inset->setContentsMargins(footerInset, 0, footerInset, 0);
        inset->addWidget(footer);
        column->addWidget(mFooter);
    }
}

QWidget* SettingsSection::footerText(const QString& text, const Theme& theme)
{
    return new SettingsText(text, TypeStyle::caption, Palette::textSecondary, true, theme);
}

} // namespace corvane
