/*
 * Adds the strength-groups view to a settings pane when the search matches, and gives it an action
 * that opens the editor over the window.
 */
#include "Corvane/views/settings/StrengthGroupsPane.h"

#include "Corvane/views/ranges/StrengthGroupsEditorPanel.h"
#include "Corvane/views/ranges/StrengthGroupsPaneView.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// One string serves both the match and the wash, so the two cannot disagree about a query.
const QString strengthKeywords = u"preset strength groups paint groups matrix brush swatch color"_s;

} // namespace

void StrengthGroupsPane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    UndoCenter* undo = mUndo;
    if (!context.rowMatches(strengthKeywords))
        return;
    Preferences& defaults = context.values().defaults();
    const Theme& theme = context.theme();
    // The action may run much later, so it checks this guarded pointer before it uses the window.
    QPointer<QWidget> over(&context.window());
    frame.addContent(new StrengthGroupsPaneView(
        defaults,
        [over, &defaults, &theme, undo] {
            if (over && undo)
                StrengthGroupsEditorPanel::open(over->window(), defaults, theme, *undo);
        },
        theme, context.rowWash(strengthKeywords)));
}

} // namespace corvane
