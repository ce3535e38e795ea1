/*
 * Small widgets that lay out text for the range column. Each one hands its strings to
 * WorkspaceText children, which Qt's parent ownership deletes, and fits them to its own size when
 * resized. The tools card stacks two such texts, and since the lower one starts where the upper
 * one ends, it lays both out again after a change of text, size or scale.
 */
#include "Corvane/views/ranges/RangeColumnStandIns.h"

#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/ranges/MatrixModel.h"

#include <algorithm>
#include <utility>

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

PaintRefusalHint::PaintRefusalHint(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaintRefusalHint::setModel(MatrixModel& model)
{
    mModel = &model;
}

LiveCastCount::LiveCastCount(const Theme& theme, QWidget* parent)
    : QWidget(parent),
      mText(new WorkspaceText(TypeStyle::heading, Palette::textPrimary, WorkspaceText::Flow::line, theme, this))
{
}

void LiveCastCount::setCount(const QString& count)
{
    mText->setText(count);
}

void LiveCastCount::resizeEvent(QResizeEvent*)
{
    mText->setGeometry(rect());
}

WorkspaceRangeToolsCard::WorkspaceRangeToolsCard(const Theme& theme, Actions actions, QWidget* parent)
    : QWidget(parent), mActions(std::move(actions)), mEnv(this, theme), mCount(new LiveCastCount(theme, this)),
      mRange(new WorkspaceText(TypeStyle::mono, Palette::textSecondary, WorkspaceText::Flow::rangeString, theme,
                               this))
{
    // A new scale changes the gap between the lines without necessarily resizing the card, so
    // resizeEvent alone would not be enough.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &WorkspaceRangeToolsCard::placeLines);
}

void WorkspaceRangeToolsCard::setModel(MatrixModel& model)
{
    mModel = &model;
}

void WorkspaceRangeToolsCard::setCount(const QString& count)
{
    mCount->setCount(count);
    // The new count may need a different height, which moves the range below it.
    placeLines();
}

void WorkspaceRangeToolsCard::setRange(const QString& range)
{
    mRange->setText(range);
    placeLines();
}

void WorkspaceRangeToolsCard::resizeEvent(QResizeEvent*)
{
    placeLines();
}

// The count, then the range 6 points under it, clipped to the card.
void WorkspaceRangeToolsCard::placeLines()
{
    // The inner text is asked because LiveCastCount does not report a height for a width itself.
    const int countHeight = mCount->text().heightForWidth(width());
    mCount->setGeometry(0, 0, width(), countHeight);
    const int top = countHeight + int(6 * mEnv.ws());
    // The range gets its wanted height or what is left, whichever is less. In a card 100 high with
    // a count of 20 at scale 1, it starts at 26 and gets at most 74; in a card 20 high the
    // remainder is -6, so it gets 0.
    mRange->setGeometry(0, top, width(), std::max(0, std::min(height() - top, mRange->heightForWidth(width()))));
}

} // namespace corvane
