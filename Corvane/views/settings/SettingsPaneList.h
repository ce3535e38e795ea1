#pragma once

#include "Corvane/app/SettingsPane.h"

#include <QListView>

namespace corvane {

class SettingsPaneListModel;
class Theme;

// The list itself: Up and Down move the shown pane and stop at either end; a click shows the
// pane and takes the keyboard focus.
class SettingsPaneList final : public QListView {
    Q_OBJECT

public:
    SettingsPaneList(SettingsPaneListModel& model, const Theme& theme, QWidget* parent = nullptr);

    void select(SettingsPane pane);

signals:
    void paneChosen(corvane::SettingsPane pane);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

} // namespace corvane
