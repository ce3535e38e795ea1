/*
 * Holds the model, the delegate and the view of the settings sidebar. The model maps rows to panes
 * and supplies name, symbol and match dot by role; the delegate reads those roles and paints a row
 * with them; the view turns a change of its current row into paneChosen. The selected fill comes
 * from the view's selection, while the dot depends on the shown pane given to setMatched(), so the
 * two must be kept in step from outside. Model and theme are held by reference or pointer and have
 * to outlive their users.
 */
#include "Corvane/views/settings/SettingsSidebar.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

SettingsPaneListModel::SettingsPaneListModel(QObject* parent) : QAbstractListModel(parent) {}

Symbol SettingsPaneListModel::symbol(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::appearance: return Symbol::circleLefthalfFilled;
    case SettingsPane::home: return Symbol::house;
    case SettingsPane::spot: return Symbol::rectangleInsetFilled;
    case SettingsPane::analysis: return Symbol::listBulletRectangle;
    case SettingsPane::preflop: return Symbol::chartBarDocHorizontal;
    case SettingsPane::strengthGroups: return Symbol::squareStack3dUp;
    // This pane takes the symbol after the switch, which also serves a value outside the enum.
    case SettingsPane::privacyUpdates: break;
    }
    return Symbol::arrowDownCircle;
}

void SettingsPaneListModel::setMatched(const std::set<SettingsPane>& matched, SettingsPane shown)
{
    // Search text can change without changing the matches, and the views are then not asked to
    // repaint.
    if (matched == mMatched && shown == mShown)
        return;
    mMatched = matched;
    mShown = shown;
    emit dataChanged(index(0), index(rowCount() - 1), {matchDotRole});
}

bool SettingsPaneListModel::showsDot(SettingsPane pane) const
{
    // With home and spot matched and home shown, only spot has a dot.
    return pane != mShown && mMatched.contains(pane);
}

int SettingsPaneListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(settingsPaneTexts.cases().size());
}

QVariant SettingsPaneListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked before paneAt(), which casts any number to a pane without a check of its
    // own.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SettingsPane pane = paneAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const std::string_view name = rawValue(pane);
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    case matchDotRole: return showsDot(pane);
    // The symbol travels as an int inside the QVariant, and the delegate casts it back.
    case symbolRole: return static_cast<int>(symbol(pane));
    default: return {};
    }
}

SettingsPaneDelegate::SettingsPaneDelegate(const Theme& theme, QObject* parent)
    : QStyledItemDelegate(parent), mTheme(theme)
{
}

QSize SettingsPaneDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height is the same for each row, which the list relies on when it sets uniform item
    // sizes.
    return {option.rect.width() > 0 ? option.rect.width() : 0, rowHeight};
}

void SettingsPaneDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance appearance = mTheme.appearance();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRectF row = QRectF(option.rect);
    // The view uses the same painter for its other rows, so the pen, brush, font and render hint
    // set below are undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QPainterPath fill;
        fill.addRoundedRect(row, radius, radius);
        painter->fillPath(fill, Palette::accent.resolve(appearance));
    }
    const QColor ink = (selected ? Palette::onAccent : Palette::textPrimary).resolve(appearance);
    const QColor symbolInk = (selected ? Palette::onAccent : Palette::textSecondary).resolve(appearance);
    const QFont body = TypeStyle::body.font(1);
    // A symbol at the body size draws about as wide as its 16-point column.
    const double glyph = symbolWidth - 1;
    // In a row at 0, 0 and 28 high the box starts at x 9 and y 6.5, 16 wide and 15 high. The
    // symbol is a square of 15 centred in it, from x 9.5 to 24.5, and the name starts at 25 + 8 =
    // 33.
    const QRectF symbolBox(row.left() + inset, row.center().y() - glyph / 2, symbolWidth, glyph);
    paintSymbol(*painter, static_cast<Symbol>(index.data(SettingsPaneListModel::symbolRole).toInt()),
                QRectF(symbolBox.center().x() - glyph / 2, symbolBox.top(), glyph, glyph), symbolInk);

    const bool dot = index.data(SettingsPaneListModel::matchDotRole).toBool();
    const double nameLeft = symbolBox.right() + gap;
    // In a row 200 wide the name may reach 191. A dot takes 185 to 191 and moves that limit to
    // 177, so the room shrinks from 158 to 144.
    double nameRight = row.right() - inset;
    if (dot) {
        const QRectF mark(nameRight - dotSide, row.center().y() - dotSide / 2.0, dotSide, dotSide);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::accent.resolve(appearance));
        painter->drawEllipse(mark);
        nameRight = mark.left() - gap;
    }
    // A name too long for its room shrinks to 85 % before it is cut.
    const QString name = index.data(Qt::DisplayRole).toString();
    // A very narrow row could make the difference negative, so the room stops at 0.
    const double room = std::max(0.0, nameRight - nameLeft);
    QFont font = body;
    const double natural = QFontMetricsF(body).horizontalAdvance(name);
    if (natural > room) {
        // Sizes are in points, and text does not shrink quite in proportion to them: the size
        // steps down until the name fits or reaches the floor.
        const double smallest = body.pointSizeF() * smallestNameScale;
        // The first guess is proportional. At 13 points, with a name 200 wide and room for 180, it
        // is 13 * 0.9 = 11.7. The loop then tries 11.45, 11.2 and last 11.05, which is the floor
        // of 85 %. The division is sound because natural is greater than room, and so above 0.
        double size = body.pointSizeF() * std::max(smallestNameScale, room / natural);
        font.setPointSizeF(size);
        while (size > smallest && QFontMetricsF(font).horizontalAdvance(name) > room) {
            size = std::max(smallest, size - 0.25);
            font.setPointSizeF(size);
        }
    }
    // Measured again with the final font, so that a name is cut only if it is still too wide at
    // the size it is drawn in.
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(QRectF(nameLeft, row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(name, Qt::ElideRight, room));
    painter->restore();
}

SettingsPaneList::SettingsPaneList(SettingsPaneListModel& model, const Theme& theme, QWidget* parent)
    : QListView(parent)
{
    setModel(&model);
    setItemDelegate(new SettingsPaneDelegate(theme, this));
    setAccessibleName(QStringLiteral("Settings panes"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSpacing(1);
    setFocusPolicy(Qt::StrongFocus);
    // The selected row's fill is all the focus shows.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The rows are painted on the viewport, so that is the widget to update; the model reports
    // nothing when only the colours change.
    connect(&theme, &Theme::appearanceChanged, viewport(), qOverload<>(&QWidget::update));
}

void SettingsPaneList::select(SettingsPane pane)
{
    const QModelIndex target = model()->index(SettingsPaneListModel::rowOf(pane), 0);
    // Setting a new current row selects it and sends paneChosen through currentChanged(). If the
    // row is current already, only the selection is renewed and no signal follows.
    if (currentIndex() != target)
        setCurrentIndex(target);
    else
        selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);
}

QModelIndex SettingsPaneList::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    const int last = model()->rowCount() - 1;
    switch (action) {
    // Up on row 0 gives max(0, -1) = 0, so the move ends there and does not wrap.
    case MoveUp: return model()->index(std::max(0, row - 1), 0);
    case MoveDown: return model()->index(std::min(last, row + 1), 0);
    // Home, End, the page keys and the other cursor actions leave the current row as it is.
    default: return currentIndex();
    }
}

void SettingsPaneList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class goes first, so the view has dealt with its new current row before a listener
    // reacts to paneChosen.
    QListView::currentChanged(current, previous);
    // An invalid index, as when the current row is cleared, stands for no pane and sends nothing.
    if (current.isValid())
        emit paneChosen(SettingsPaneListModel::paneAt(current.row()));
}

} // namespace corvane
