#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace corvane {

class Theme;

// Sizes and paints the rows of Home's main column. A row that holds a widget is as tall as the
// widget at the column's width; the section titles, folder rows and spot rows are painted
// here until their own views take them over. Every row ends with the column's 8-point gap.
class HomeBlockDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    HomeBlockDelegate(const Theme& theme, QAbstractItemView& view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The workspace scale or the column's width changed: every row is measured again.
    void rowsResized();

    // A row widget the page keeps across the model's resets: the view only hides it, so the
    // search field keeps its cursor and its typing while the rows under it change.
    static void keepAcrossResets(QWidget& widget);
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    double ws() const;

    const Theme& mTheme;
    QAbstractItemView& mView;
};

} // namespace corvane
