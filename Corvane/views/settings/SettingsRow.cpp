#include "Corvane/views/settings/SettingsRow.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

SettingsRowDivider::SettingsRowDivider(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SettingsRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::divider.resolve(mTheme.appearance()));
}

SettingsRowChrome::SettingsRowChrome(QWidget* content, bool divider, const Theme& theme, QWidget* parent)
    : QWidget(parent), mContent(content), mTheme(theme)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    layout->setSpacing(0);
    layout->addWidget(content);
    if (divider)
        mDivider = new SettingsRowDivider(theme, parentWidget());
    placeDivider();
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

SettingsRowChrome::~SettingsRowChrome()
{
    delete mDivider.data();
}

void SettingsRowChrome::setWash(std::optional<NamedColor> wash)
{
    if (wash == mWash)
        return;
    mWash = wash;
    update();
}

bool SettingsRowChrome::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        if (mDivider)
            mDivider->setParent(parentWidget());
        placeDivider();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: placeDivider(); break;
    default: break;
    }
    return handled;
}

void SettingsRowChrome::placeDivider()
{
    if (!mDivider)
        return;
    const QRect row = geometry();
    mDivider->setGeometry(row.x() + SettingsRowDivider::inset, row.y() - 1, row.width() - 2 * SettingsRowDivider::inset,
                          1);
    mDivider->setVisible(parentWidget() && isVisibleTo(parentWidget()));
    mDivider->raise();
}

void SettingsRowChrome::paintEvent(QPaintEvent*)
{
    if (!mWash)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), mWash->resolve(mTheme.appearance()));
}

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
    line->addWidget(mLabels, 1, Qt::AlignVCenter);
    if (control)
        line->addWidget(control, 0, Qt::AlignVCenter);
    setRowEnabled(isEnabled);
}

void SettingsRow::setRowEnabled(bool isEnabled)
{
    if (isEnabled) {
        mLabels->setGraphicsEffect(nullptr);
        return;
    }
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
