/*
 * Shows the settings panes as a list in which the current row stands for the chosen pane. Clicks,
 * arrow keys and select() all work by changing the current index, and currentChanged() turns that
 * change into paneChosen, so a listener hears of a change made in code as well as one made by the
 * user. The rows are drawn by a delegate the list owns, from a model it only refers to.
 */
#include "Corvane/views/settings/SettingsPaneList.h"

#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/SettingsPaneDelegate.h"
#include "Corvane/views/settings/SettingsPaneListModel.h"

#include <algorithm>

namespace corvane {

SettingsPaneList::SettingsPaneList(SettingsPaneListModel& model, const Theme& theme, QWidget* parent)
    : QListView(parent)
{
    setModel(&model);
    setItemDelegate(new SettingsPaneDelegate(theme, this));
    setAccessibleName(QStringLiteral("Settings panes"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSpacing(1);
    setFocusPolicy(Qt::StrongFocus);
    // The selected row's fill is all the focus shows.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(&theme, &Theme::appearanceChanged, viewport(), qOverload<>(&QWidget::update));
}

void SettingsPaneList::select(SettingsPane pane)
{
    const QModelIndex target = model()->index(SettingsPaneListModel::rowOf(pane), 0);
    // A row can be current without being selected. In that case only its selection is put back,
    // and paneChosen is not sent again.
    if (currentIndex() != target)
        setCurrentIndex(target);
    else
        selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);
}

QModelIndex SettingsPaneList::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    // With no current row the move counts from row 0, so Down lands on row 1.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    const int last = model()->rowCount() - 1;
    switch (action) {
    case MoveUp: return model()->index(std::max(0, row - 1), 0);
    // With a last row of 6, Down on row 6 gives min(6, 7) = 6 and stays there.
    case MoveDown: return model()->index(std::min(last, row + 1), 0);
    default: return currentIndex();
    }
}

void SettingsPaneList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    if (current.isValid())
        emit paneChosen(SettingsPaneListModel::paneAt(current.row()));
}

} // namespace corvane
