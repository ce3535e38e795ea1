/*
 * Reads one stored preference into a policy value, keeping the shape rules unless it holds true.
 */
#include "Corvane/app/WindowShapePolicy.h"

#include "Corvane/platform/Preferences.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace corvane {

WindowShapePolicy WindowShapePolicy::from(const Preferences& defaults)
{
    return WindowShapePolicy{defaults.boolean(u"allowAnyWindowShape"_s).value_or(false)};
}

} // namespace corvane
