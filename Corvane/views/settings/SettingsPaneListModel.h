#pragma once

#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/Symbol.h"

#include <QAbstractListModel>

#include <set>

namespace corvane {

// The sidebar's list of the seven panes, in order: which is shown and which match the search.
class SettingsPaneListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { matchDotRole = Qt::UserRole + 1, symbolRole };

    explicit SettingsPaneListModel(QObject* parent = nullptr);

    static SettingsPane paneAt(int row) { return static_cast<SettingsPane>(row); }
    static int rowOf(SettingsPane pane) { return static_cast<int>(pane); }
    static Symbol symbol(SettingsPane pane);

    // The panes that match the search; the shown pane never shows its dot.
    void setMatched(const std::set<SettingsPane>& matched, SettingsPane shown);
    bool showsDot(SettingsPane pane) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::set<SettingsPane> mMatched;
    SettingsPane mShown = SettingsPane::appearance;
};

} // namespace corvane
