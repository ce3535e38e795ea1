/*
 * Provides a settings content widget that fetches the pending pane request when shown or asked,
 * and keeps the result in mPane.
 */
#include "Corvane/views/main/WindowStandIns.h"

using namespace Qt::StringLiterals;

namespace corvane {

SettingsPaneStandIn::SettingsPaneStandIn(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(u"Settings"_s);
}

void SettingsPaneStandIn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeRequestedPane();
}

void SettingsPaneStandIn::takeRequestedPane()
{
    mPane = SettingsPaneRequests::shared().takePending();
}

} // namespace corvane
