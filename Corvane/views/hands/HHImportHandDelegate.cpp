/*
 * Paints one parsed hand as a row of an import list and turns clicks and keys into check changes.
 * The model's roles supply the hand, its picked and duplicate marks and its help text; the
 * delegate keeps just the theme and a source for the scale. A row is filled from both ends:
 * marker, time and cards from the left, pot figures and a showdown dot from the right. The dot's
 * place is computed apart from painting, so the tooltip code can find it too. Input goes back
 * through the model's setData().
 */
#include "Corvane/views/hands/HHImportHandDelegate.h"

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "Corvane/views/hands/HHImportHandListModel.h"
#include "CorvaneCore/cards/Card.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr PlayingCard::Size rowCardSize{16, 22, 9, 9};
constexpr double spacing = 9;
constexpr double cardGap = 2;

// A question mark stands for an unknown card; any other text that does not parse as a card gives a
// blank face.
PlayingCard::Face rowCardFace(const std::string& text)
{
    if (text == "?")
        return PlayingCard::Face::unknown();
    if (const std::optional<Card> card = Card::from(text))
        return PlayingCard::Face::of(*card);
    return PlayingCard::Face::blank();
}

// Draws the cards from x, centred on the row; returns the x after them.
double paintRowCards(QPainter& painter, const std::vector<std::string>& texts, double x, const QRectF& row, double ws,
                     Appearance appearance)
{
    const QSizeF size(rowCardSize.width * ws, rowCardSize.height * ws);
    for (const std::string& text : texts) {
        PlayingCard::Spec spec;
        spec.face = rowCardFace(text);
        spec.size = rowCardSize;
        spec.lifted = true;
        PlayingCard::paint(painter, QRectF(QPointF(x, row.center().y() - size.height() / 2), size), spec, ws,
                           appearance);
        x += size.width() + cardGap * ws;
    }
    // Takes off the gap after the last card. At scale 1, two cards from x = 100 sit at 100 and
    // 118, and 134, the second card's right edge, is returned.
    return x - cardGap * ws;
}

} // namespace

// The scale comes as a function and is asked at every paint and measurement, so a changed scale
// needs no new delegate.
HHImportHandDelegate::HHImportHandDelegate(const Theme& theme, std::function<double()> ws, QObject* parent)
    : QStyledItemDelegate(parent), mTheme(theme), mWs(std::move(ws))
{
}

QString HHImportHandDelegate::marker(bool picked, bool duplicate)
{
    // Picked wins over duplicate: a duplicate the user has picked shows the filled circle, not the
    // tick.
    return picked ? u"\u25CF"_s : duplicate ? u"\u2713"_s : u"\u25CB"_s;
}

QSize HHImportHandDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), qRound(rowHeight * mWs())};
}

void HHImportHandDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model hands out the hand as an untyped pointer, so the role's type and this cast must
    // stay in step. Without a hand the row stays unpainted; returning before save() keeps save and
    // restore paired.
    const auto* hand = static_cast<const ParsedHand*>(index.data(HHImportHandListModel::HandRole).value<const void*>());
    if (!hand)
        return;
    const double ws = mWs();
    const Appearance appearance = mTheme.appearance();
    const bool picked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const bool duplicate = index.data(HHImportHandListModel::DuplicateRole).toBool();
    const QRectF row(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (picked) {
        painter->fillRect(row, Palette::accentSoft.resolve(appearance));
        QColor edge = Palette::accent.resolve(appearance);
        edge.setAlphaF(0.4);
        painter->setPen(QPen(edge, 1));
        painter->setBrush(Qt::NoBrush);
        // Half a pixel in, so the 1-wide frame falls within the row and not across its edge.
        painter->drawRect(row.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRectF(row.left(), row.bottom() - 0.5, row.width(), 0.5), Palette::divider.resolve(appearance));
    if (option.state & QStyle::State_HasFocus) {
        QColor focus = Palette::accent.resolve(appearance);
        painter->setPen(QPen(focus, 2));
        painter->drawRect(row.adjusted(1, 1, -1, -1));
    }
    // Set after the background, divider and focus frame, which keep their full strength;
    // everything drawn from here to restore() is dimmed. A picked duplicate is not dimmed.
    if (duplicate && !picked)
        painter->setOpacity(duplicateOpacity);

    double x = row.left() + 10 * ws;
    // Draws at x and moves x past the text and one spacing; a width of 0 means the text's own
    // width. At scale 1 in a row starting at 0, the marker takes 10 to 26, the time starts at 35
    // and the cards at 84.
    const auto text = [&](const QString& value, const QFont& font, const NamedColor& color, double width,
                          Qt::Alignment align = Qt::AlignLeft) {
        painter->setFont(font);
        painter->setPen(color.resolve(appearance));
        const double w = width > 0 ? width : QFontMetricsF(font).horizontalAdvance(value);
        painter->drawText(QRectF(x, row.top(), w, row.height()), align | Qt::AlignVCenter, value);
        x += w + spacing * ws;
    };
    text(marker(picked, duplicate), TypeStyle::control.font(ws), picked ? Palette::accent : Palette::textTertiary,
         16 * ws);
    text(HHImportHandListModel::timeText(*hand), TypeStyle::caption.font(ws, std::nullopt, true),
         Palette::textSecondary, 40 * ws);
    // paintRowCards() returns the cards' edge without spacing, unlike the helper above, so it is
    // added here.
    x = paintRowCards(*painter, HHImportAssembly::heroCardTexts(hand->heroCards), x, row, ws, appearance) +
        spacing * ws;
    // A hand that ended preflop has no board to show.
    if (const std::vector<std::string> board = hand->board(); !board.empty()) {
        text(u"on"_s, TypeStyle::caption.font(ws), Palette::textSecondary, 0);
        paintRowCards(*painter, board, x, row, ws, appearance);
    }

    // From the trailing edge: the pot in big blinds, the amount, then the dot.
    const QFont potFont = TypeStyle::caption.font(ws, std::nullopt, true);
    const QFontMetricsF pot(potFont);
    const QString bb = u"\u00B7 "_s + HHPickerFilter::potText(*hand);
    const QString amount = HHImportHandListModel::potAmountText(*hand);
    // Works leftwards, since the figures vary in width. At scale 1 with the right edge at 400, big
    // blinds 40 wide take 350 to 390 and an amount 50 wide takes 297 to 347.
    double right = row.right() - 10 * ws;
    // showdownDot() repeats the widths and gaps used below, so a change to one belongs in the
    // other.
    const QRectF dot = showdownDot(row, index);
    painter->setFont(potFont);
    painter->setPen(Palette::textSecondary.resolve(appearance));
    const double bbWidth = pot.horizontalAdvance(bb);
    painter->drawText(QRectF(right - bbWidth, row.top(), bbWidth, row.height()), Qt::AlignVCenter | Qt::AlignRight, bb);
    right -= bbWidth + 3 * ws;
    painter->setPen(Palette::textPrimary.resolve(appearance));
    const double amountWidth = pot.horizontalAdvance(amount);
    painter->drawText(QRectF(right - amountWidth, row.top(), amountWidth, row.height()),
                      Qt::AlignVCenter | Qt::AlignRight, amount);
    if (!dot.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::warning.resolve(appearance));
        painter->drawEllipse(dot);
    }
    // The view uses the same painter for other rows, so the opacity, pens and brush must not
    // outlast this one.
    painter->restore();
}

QRectF HHImportHandDelegate::showdownDot(const QRectF& row, const QModelIndex& index) const
{
    const auto* hand = static_cast<const ParsedHand*>(index.data(HHImportHandListModel::HandRole).value<const void*>());
    // A hand in which nobody showed cards has no dot; paint() skips the empty rectangle.
    if (!hand || hand->shows.empty())
        return {};
    const double ws = mWs();
    const QFontMetricsF pot(TypeStyle::caption.font(ws, std::nullopt, true));
    // The same steps as in paint(), then one more spacing: with those figures, 400 - 10 - 40 - 3 -
    // 50 - 9 = 288, so the dot spans 282 to 288.
    const double right = row.right() - 10 * ws - pot.horizontalAdvance(u"\u00B7 "_s + HHPickerFilter::potText(*hand)) -
                         3 * ws - pot.horizontalAdvance(HHImportHandListModel::potAmountText(*hand)) - spacing * ws;
    const double side = 6 * ws;
    return {right - side, row.center().y() - side / 2, side, side};
}

bool HHImportHandDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The dot is small, so its target grows by 3 pixels on every side: 12 across at scale 1
    // instead of 6.
    const QRectF dot = showdownDot(QRectF(option.rect), index).adjusted(-3, -3, 3, 3);
    if (dot.contains(event->pos())) {
        showToolTipAt(*view->viewport(), *event, u"went to showdown"_s, dot.toAlignedRect());
        return true;
    }
    const QVariant help = index.data(Qt::ToolTipRole);
    // Elsewhere on the row the model's help text is shown; an index without one passes no text.
    showToolTipAt(*view->viewport(), *event, help.isValid() ? std::optional(help.toString()) : std::nullopt,
                  option.rect);
    return true;
}

bool HHImportHandDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Acts on release, and just for the left button over this row, so a press dragged off the
        // row changes nothing.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        // The value is empty: the delegate asks for a change and leaves the new check state to the
        // model.
        model->setData(index, {}, Qt::CheckStateRole);
        return true;
    }
    // Taken without a change, because the releases of a double click already reach the case above.
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys are left unhandled here, so the view can still use them, for instance to move
        // between rows.
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        model->setData(index, {}, Qt::CheckStateRole);
        return true;
    }
    default: return false;
    }
}

} // namespace corvane
