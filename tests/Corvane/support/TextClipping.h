/*
 * Finds text in a laid-out window that its widget has no room to show. clippedTexts walks the
 * widgets below a window and asks clippingOf about each shown one; an empty reason means that the
 * text fits. Sizes are read as they stand, so the window has to be laid out first.
 */
#pragma once

#include "Corvane/components/design/TabStripTab.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

namespace cliptest {

// Why a shown widget's text does not fit the room it was laid out in, or nothing.
inline std::string clippingOf(const QWidget& widget)
{
    const QSize size = widget.size();
    // A tab is judged by the title it shows against the full one, not by its size.
    if (const auto* tab = qobject_cast<const corvane::TabStripTab*>(&widget)) {
        const QString full = corvane::TabStripTab::displayTitle(tab->spec());
        return tab->shownTitle() == full ? std::string() : "tab title cut: " + full.toStdString();
    }
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    // Wrapped text trades width for height, so the height needed at the present width decides.
    if (widget.hasHeightForWidth()) {
        const int needed = widget.heightForWidth(size.width());
        if (needed > size.height())
            return "needs " + std::to_string(needed) + " high, has " + std::to_string(size.height());
        return {};
    }
    if (text.isEmpty())
        return {};
    const QSize hint = widget.sizeHint();
    if (hint.width() > size.width() || hint.height() > size.height())
        return "\"" + text.toStdString() + "\" needs " + std::to_string(hint.width()) + "x" +
               std::to_string(hint.height()) + ", has " + std::to_string(size.width()) + "x" +
               std::to_string(size.height());
    return {};
}

// Every shown widget of a window whose text is cut, by class and object name.
inline std::vector<std::string> clippedTexts(const QWidget& window)
{
    std::vector<std::string> clipped;
    for (const QWidget* widget : window.findChildren<const QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the window did, so the window need not
        // be on screen.
        if (!widget->isVisibleTo(&window) || widget->size().isEmpty())
            continue;
        if (const std::string why = clippingOf(*widget); !why.empty())
            clipped.push_back(std::string(widget->metaObject()->className()) + " " +
                              widget->objectName().toStdString() + ": " + why);
    }
    return clipped;
}

} // namespace cliptest
