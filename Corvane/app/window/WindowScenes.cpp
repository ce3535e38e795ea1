/*
 * Holds the fixed descriptions of the windows: identifier, title and sizes. Each is a
 * function-local static, built on first use and kept until the program ends, so the references and
 * the pointers from find stay valid after the call.
 */
#include "Corvane/app/window/WindowScenes.h"

#include "Corvane/app/window/WindowShapeRules.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane::WindowScenes {

const WindowScene& main()
{
    // Rounded up, so no whole-pixel window is below the minimum.
    static const WindowScene scene{{},
                                   u"Corvane"_s,
                                   QSize(1240, 860),
                                   QSize(static_cast<int>(std::ceil(WindowShapeRules::minWidth)),
                                         static_cast<int>(std::ceil(WindowShapeRules::minHeight)))};
    return scene;
}

const WindowScene& settings()
{
    static const WindowScene scene{u"corvane-settings"_s, u"Corvane Settings"_s, QSize(760, 560), QSize(680, 470)};
    return scene;
}

const WindowScene& gallery()
{
    // A default QSize is invalid rather than zero by zero, so no minimum is given.
    static const WindowScene scene{u"component-gallery"_s, u"Components"_s, QSize(760, 860), QSize()};
    return scene;
}

const WindowScene* find(const QString& identifier)
{
    // The main scene is not searched, so callers get it through main().
    for (const WindowScene* scene : {&settings(), &gallery()})
        if (scene->identifier == identifier)
            return scene;
    return nullptr;
}

} // namespace corvane::WindowScenes
