/*
 * Toggles a popover with a wrapped text from a symbol button. The anchor's signal, the press
 * handler and the click handler work together through mPress: a dismissal is noted, the press that
 * caused it picks the note up, and the click then leaves the popover closed. The anchor gets its
 * content from makeContent through a callback.
 */
#include "Corvane/views/equity/EquityCountInfo.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/equity/DismissingPress.h"
#include "Corvane/views/equity/EquityTexts.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace corvane {

EquityCountInfo::EquityCountInfo(QString text, const Theme& theme, QWidget* parent)
    : SymbolButton({Symbol::infoCircle,
                    Palette::textTertiary,
                    [](double ws) { return SymbolButton::side(TypeStyle::caption, ws); },
                    {}},
                   theme, parent),
      mText(std::move(text)), mTheme(theme), mPress(new DismissingPress(this))
{
    setHelp(help, help);
    mAnchor = inWindowPopover(this, help, theme, [this] { return makeContent(); });
    // A close made by the toggle below may be noted here too; that note lapses when the event loop
    // turns.
    connect(mAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        if (!presented)
            mPress->dismissed();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The press has already closed the popover, so the toggle below would see it closed and
        // open it again.
        if (mPress->takeClosingClick())
            return;
        mAnchor->setPresented(!mAnchor->isPresented());
    });
}

bool EquityCountInfo::isOpen() const
{
    return mAnchor->isPresented();
}

EquityText* EquityCountInfo::popoverText() const
{
    QWidget* content = mAnchor->panel().content();
    return content ? content->findChild<EquityText*>() : nullptr;
}

void EquityCountInfo::mousePressEvent(QMouseEvent* event)
{
    // Runs before the base handler, so the dismissal is tied to this press before its click can
    // arrive.
    mPress->pressed();
    SymbolButton::mousePressEvent(event);
}

QWidget* EquityCountInfo::makeContent()
{
    auto* content = new QWidget;
    const double ws = this->ws();
    // The panel sits over the whole window, outside the page's scale: it carries the button's.
    (new WorkspaceContext(content))->setScale(ws);
    auto* column = new QVBoxLayout(content);
    // Holds the content at its layout's size hint, so it follows the size of the text and padding.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // At a scale of 1.25 the side padding of 10 gives 12.5, rounded to 13, and the end padding of
    // 8 gives 10.
    const int side = int(std::lround(sidePadding * ws));
    const int end = int(std::lround(endPadding * ws));
    column->setContentsMargins(side, end, side, end);
    auto* line = new EquityText({.style = TypeStyle::caption,
                                 .color = Palette::textPrimary,
                                 .flow = EquityText::Flow::wrap,
                                 .maxWidth = textWidth},
                                mTheme, content);
    line->setText(mText);
    column->addWidget(line);
    return content;
}

} // namespace corvane
