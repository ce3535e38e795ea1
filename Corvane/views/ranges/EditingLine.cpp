/*
 * Names the seat being edited by passing its name and colour to one child text; there is no
 * layout, so resizeEvent keeps that text as large as the widget.
 */
#include "Corvane/views/ranges/EditingLine.h"

#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"

using namespace Qt::StringLiterals;

namespace corvane {

EditingLine::EditingLine(const Theme& theme, QWidget* parent)
    : QWidget(parent),
      mText(new WorkspaceText(TypeStyle::eyebrow, Palette::textSecondary, WorkspaceText::Flow::line, theme, this))
{
}

void EditingLine::setSeat(const NamedColor& color, const QString& name)
{
    mText->setText(u"EDITING: "_s + name);
    mText->setDot(color);
}

void EditingLine::resizeEvent(QResizeEvent*)
{
    mText->setGeometry(rect());
}

} // namespace corvane
