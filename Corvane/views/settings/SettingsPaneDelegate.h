#pragma once

#include <QStyledItemDelegate>

namespace corvane {

class Theme;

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

} // namespace corvane
