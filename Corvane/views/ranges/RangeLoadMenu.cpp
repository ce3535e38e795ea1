#include "Corvane/views/ranges/RangeLoadMenu.h"

#include "Corvane/ranges/MatrixModel.h"

#include <QAction>
#include <QMenu>

namespace corvane {

void addRangeLoadItems(QMenu& menu, const std::vector<RangeLoadItems::Section>& sections, MatrixModel& model)
{
    for (const RangeLoadItems::Section& section : sections) {
        // A plain disabled action: QMenu::addSection draws its text only in some styles.
        menu.addAction(section.title)->setEnabled(false);
        for (const RangeLoadItems::Item& item : section.items)
            // The model as context: the connection goes with it.
            QObject::connect(menu.addAction(item.label), &QAction::triggered, &model,
                             [item, &model] { item.load(model); });
    }
}

} // namespace corvane
