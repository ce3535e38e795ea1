#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace corvane {

class Theme;

// Paints a row of the recent spots: the name, a muted "Draft" chip for drafts and the time of
// the last change at the trailing edge, on the hover, selection and focus fills of the design
// system. Sizes follow the workspace scale of the view it paints for; after a scale change the
// owner calls scaleChanged() so the view lays its rows out again.
class RecentSpotDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr double rowHeight = 40;

    RecentSpotDelegate(const Theme& theme, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void scaleChanged();

    // The text of a row's time: the local date and time as "11 Mar 2025, 15:00", in English
    // like every other text of the interface.
    static QString timeText(const QDateTime& updatedAt);

private:
    double ws() const;

    const Theme& mTheme;
    QAbstractItemView& mView;
};

} // namespace corvane
