#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace corvane {

class Theme;

// Paints a row of the import picker: the pick marker, the time, Hero's cards "on" the board, the
// showdown dot and the pot in chips or money and in big blinds; picked rows are washed in the
// accent and outlined, duplicates not picked are faded. A click or Space toggles the row.
class HHImportHandDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr double rowHeight = 34;
    static constexpr double duplicateOpacity = 0.45;

    HHImportHandDelegate(const Theme& theme, std::function<double()> ws, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "●" picked, "✓" a duplicate, "○" otherwise.
    static QString marker(bool picked, bool duplicate);
    // Where a row of the width draws its showdown dot, when the hand has one.
    QRectF showdownDot(const QRectF& row, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const Theme& mTheme;
    std::function<double()> mWs;
};

} // namespace corvane
