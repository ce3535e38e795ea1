#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace corvane {

class HomeSpotEntry;
class StartPageController;
class Theme;

// Sizes and paints the rows of Home's main column. A row that holds a widget is as tall as the
// widget at the column's width; spot rows are the spot entry's; the section titles and folder
// rows are painted here until their own views take them over. Every row ends with the
// column's 8-point gap.
class HomeBlockDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    HomeBlockDelegate(const Theme& theme, StartPageController& page, QAbstractItemView& view);

    HomeSpotEntry& spotEntry() const { return *mSpotEntry; }
    // The spot entry's own rectangle in a row: the row without its gap.
    QRect entryRect(const QRect& row) const;
    // Where a folder row shows its name, and the rename field over it.
    QRect folderNameRect(const QRect& row) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The workspace scale or the column's width changed: every row is measured again.
    void rowsResized();

    // A row widget the page keeps across the model's resets: the view only hides it, so the
    // search field keeps its cursor and its typing while the rows under it change.
    static void keepAcrossResets(QWidget& widget);
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // A row widget stands below the space its row keeps above it.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    double ws() const;

    const Theme& mTheme;
    QAbstractItemView& mView;
    HomeSpotEntry* mSpotEntry = nullptr;
};

} // namespace corvane
