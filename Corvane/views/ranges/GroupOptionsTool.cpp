/*
 * Offers commands that act on all groups at once, and hides the button that opens their menu while
 * the model has no groups. Titles are read from the model's state, but an action carries only its
 * kind, so the direction of a toggle is settled in the model when it is triggered.
 */
#include "Corvane/views/ranges/GroupOptionsTool.h"

#include "Corvane/ranges/MatrixModel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace corvane {

std::vector<GroupOptions::Item> GroupOptions::items(const MatrixModel& model)
{
    if (model.groups().empty())
        return {};
    return {{model.anyColorHidden() ? u"Show All Colors on Grid"_s : u"Hide All Colors on Grid"_s, Kind::colors},
            {model.anyGroupUnlocked() ? u"Lock All Groups"_s : u"Unlock All Groups"_s, Kind::locks}};
}

void GroupOptions::choose(Kind kind, MatrixModel& model)
{
    switch (kind) {
    case Kind::colors: model.toggleAllColors(); return;
    case Kind::locks: model.toggleAllLocks(); return;
    }
}

GroupOptionsTool::GroupOptionsTool(MatrixModel& model, const Theme& theme, QWidget* parent)
    : BlockTool(
          Symbol::ellipsis, u"Group Options"_s,
          [&model](QMenu& menu) {
              for (const GroupOptions::Item& item : GroupOptions::items(model)) {
                  QAction* action = menu.addAction(item.title);
                  action->setObjectName(item.title);
                  QObject::connect(action, &QAction::triggered, &model,
                                   [&model, kind = item.kind] { GroupOptions::choose(kind, model); });
              }
          },
          theme, parent),
      mModel(model)
{
    connect(&mModel, &MatrixModel::groupsChanged, this, &GroupOptionsTool::groupsChanged);
}

QSize GroupOptionsTool::sizeHint() const
{
    return mModel.groups().empty() ? QSize() : BlockTool::sizeHint();
}

// Keeps the request even when there are no groups, so that groupsChanged can show the tool later
// without its owner asking again.
void GroupOptionsTool::setVisible(bool visible)
{
    mWanted = visible;
    BlockTool::setVisible(visible && !mModel.groups().empty());
}

void GroupOptionsTool::groupsChanged()
{
    const bool shown = mWanted && !mModel.groups().empty();
    // isHidden is the widget's own flag, so the test also holds while a parent is hidden, when
    // isVisible would be false. Going from two groups to three returns here and costs no new
    // layout.
    if (shown == !isHidden())
        return;
    BlockTool::setVisible(shown);
    updateGeometry();
    // The title row is placed by its block, which lays out again on a layout request.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<Block*>(above)) {
            QCoreApplication::postEvent(above, new QEvent(QEvent::LayoutRequest));
            break;
        }
    }
}

} // namespace corvane
