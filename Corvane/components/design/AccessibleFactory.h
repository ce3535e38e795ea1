#pragma once

#include <QAccessible>
#include <QString>

namespace corvane {

// An accessibility factory that reads every widget of class W, and of any subclass that does
// not declare its own, through Interface(widget, arguments...); other objects it leaves to the
// next factory. Install it in W's constructor: Qt drops its factories with the application
// object, and skips one it already has.
template<typename W, typename Interface, auto... arguments>
QAccessibleInterface* accessibleThrough(const QString& key, QObject* object)
{
    if (key != QLatin1String(W::staticMetaObject.className()))
        return nullptr;
    return new Interface(static_cast<W*>(object), arguments...);
}

} // namespace corvane
