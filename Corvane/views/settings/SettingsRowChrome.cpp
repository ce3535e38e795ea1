/*
 * Wraps a row's content in fixed insets, paints the wash behind it and keeps a hairline at its top
 * edge. The hairline is a child of the row's parent, not of the row, because it lies one pixel
 * above the row, where a child would be clipped. It therefore does not follow the row by itself,
 * and event() places it anew whenever the row moves, resizes, shows, hides or changes parent.
 */
#include "Corvane/views/settings/SettingsRowChrome.h"

#include "Corvane/components/design/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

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
    // The parent may have deleted the hairline already. The QPointer is then null and the delete
    // does nothing.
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
        // The hairline must move to the new parent first, as its geometry is in the parent's
        // coordinates.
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
    // A row at x 0, y 40 and 400 wide gets its hairline at x 14, y 39, 372 wide.
    mDivider->setGeometry(row.x() + SettingsRowDivider::inset, row.y() - 1, row.width() - 2 * SettingsRowDivider::inset,
                          1);
    // Without a parent the hairline would open as a window of its own, so it stays hidden until
    // the row has one.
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

} // namespace corvane
