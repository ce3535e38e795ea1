/*
 * Shows one line of text about where the replay cursor stands, or hides when there is nothing to
 * say. setContent() reduces the hand to a ghost plan, asks BoardGhosts for the phrase and keeps it
 * as the text that sizeHint() measures and paintEvent() draws in the same font.
 */
#include "Corvane/views/hands/BoardCursorNote.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

BoardCursorNote::BoardCursorNote(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

std::optional<BoardGhosts::Plan> BoardCursorNote::ghostPlan(const std::optional<HandBlockContent>& hand)
{
    if (!hand)
        return std::nullopt;
    BoardGhosts::Plan plan{hand->plan.cursorStreet, {}};
    for (const SpotReplayStore::StreetPlan& street : hand->plan.streets)
        plan.streets.push_back({street.street, street.boardSlice});
    return plan;
}

std::optional<QString> BoardCursorNote::phrase(const std::optional<HandBlockContent>& hand)
{
    return BoardGhosts::streetPhrase(ghostPlan(hand));
}

void BoardCursorNote::setContent(const std::optional<HandBlockContent>& hand)
{
    const QString text = phrase(hand).value_or(QString());
    // Set ahead of the equality test, so visibility follows the phrase even when the text has not
    // changed.
    setVisible(!text.isEmpty());
    if (text == mText)
        return;
    mText = text;
    setAccessibleName(mText);
    updateGeometry();
    update();
}

QSize BoardCursorNote::sizeHint() const
{
    const double ws = mEnv.ws();
    const QFont font = TypeStyle::caption.font(ws);
    // The width is rounded up so the last glyph keeps its room: 41.3 becomes 42.
    return QSizeF(std::ceil(QFontMetricsF(font).horizontalAdvance(mText)), TypeStyle::caption.lineHeightAt(ws))
        .toSize();
}

void BoardCursorNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(TypeStyle::caption.font(mEnv.ws()));
    painter.setPen(Palette::textSecondary.resolve(mEnv.appearance()));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, mText);
}

} // namespace corvane
