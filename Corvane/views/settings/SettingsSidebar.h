#pragma once

#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/Symbol.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <set>

namespace corvane {

class Theme;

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

// Paints a pane row: its symbol, its name and the match dot, on the accent colour when it is
// the shown pane.
class SettingsPaneDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 28;
    static constexpr int inset = 9;
    static constexpr int gap = 8;
    static constexpr int symbolWidth = 16;
    static constexpr int dotSide = 6;
    static constexpr double radius = 6;
    // How far a long name shrinks before it is cut.
    static constexpr double smallestNameScale = 0.85;

    explicit SettingsPaneDelegate(const Theme& theme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const Theme& mTheme;
};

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
