/*
 * Shows the workspace blocks as rows in a card, each with a switch for its visibility, and lets
 * all but the pinned Board row be dragged to a new place. A dragged row only reports the pointer's
 * global position; the panel finds the row beneath it and passes both keys to the move callback.
 * The panel does not reorder itself there: rows change places when setOrder() brings a different
 * order. Visibility lives in the shared BlockVisibility, and its change signal makes the listed
 * rows read it again.
 */
#include "Corvane/views/analysis/CustomizePanelView.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/LiftedBacking.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A key without an entry serves as its own title, so its row is still labelled.
QString titleOf(const QString& key)
{
    const Blocks::Entry* entry = Blocks::entry(key);
    return entry ? entry->title : key;
}

// The pin of the Board row or the handle of a movable one, 14 wide, with its help.
class RowIcon final : public QWidget {
public:
    RowIcon(Symbol symbol, const QString& help, const Theme& theme, QWidget* parent)
        : QWidget(parent), mSymbol(symbol), mEnv(this, theme)
    {
        setToolTip(help);
        setAccessibleName(help);
        // The size hint depends on the scale, and the parent layout keeps using the old one until
        // it is told to ask again.
        connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        const double ws = mEnv.ws();
        return {scaledPixels(14, ws),
                int(std::ceil(TypeStyle::caption.lineHeight * TypeStyle::caption.effectiveScale(ws)))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The symbol is a centred square of the caption's pixel size, held to the widget's width
        // so it is not cut at the sides.
        const double side = std::min(double(width()), TypeStyle::caption.pixelSize(mEnv.ws()));
        const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
        paintSymbol(painter, mSymbol, square, Palette::textTertiary.resolve(mEnv.appearance()));
    }

private:
    Symbol mSymbol;
    ControlEnvironment mEnv;
};

} // namespace

CustomizeRow::CustomizeRow(QString key, bool pinned, BlockVisibility& blocks, const Theme& theme, QWidget* parent)
    : QWidget(parent), mKey(std::move(key)), mPinned(pinned), mBlocks(blocks), mEnv(this, theme)
{
    const QString title = titleOf(mKey);
    setAccessibleName(title);
    auto* layout = new QHBoxLayout(this);
    mHandle = new RowIcon(mPinned ? Symbol::pin : Symbol::line3Horizontal, mPinned ? u"Pinned"_s : u"Drag to reorder"_s,
                          theme, this);
    mTitle = new WorkspaceText(TypeStyle::control, Palette::textPrimary, WorkspaceText::Flow::line, theme, this);
    mTitle->setText(title);
    mToggle = new MacToggle(Block::visibleFlag(mBlocks, mKey),
                            MacToggle::Options{title, MacToggle::Kind::switch_, MacControlSize::small, std::nullopt,
                                               false, true, std::nullopt, std::nullopt},
                            theme, this);
    layout->addWidget(mHandle);
    layout->addWidget(mTitle, 1);
    layout->addWidget(mToggle);
    // Must be installed before refresh() or opacity() runs, as both cast the widget's effect
    // without a null check. The widget owns it.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &CustomizeRow::applyScale);
    refresh();
}

double CustomizeRow::opacity() const
{
    // Still right while the effect is disabled, because refresh() sets the value to 1 whenever it
    // disables it.
    return static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->opacity();
}

// Brings the dimming, title colour and switch in line with the stored visibility. The row keeps no
// copy of that flag, so this has to run after each change; the panel calls it on visibleChanged.
void CustomizeRow::refresh()
{
    const bool visible = mBlocks.isVisible(mKey);
    auto* dimming = static_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    dimming->setOpacity(visible ? 1 : hiddenOpacity);
    // An effect at full opacity would only cost a buffer per row.
    dimming->setEnabled(!visible);
    mTitle->setColor(visible ? Palette::textPrimary : Palette::textSecondary);
    mToggle->refresh();
}

void CustomizeRow::applyScale()
{
    const double ws = mEnv.ws();
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(scaledPixels(12, ws), 0, scaledPixels(12, ws), 0);
    row->setSpacing(scaledPixels(10, ws));
    setMinimumHeight(scaledPixels(32, ws));
    update();
}

void CustomizeRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceSunken.resolve(mEnv.appearance()));
    const double radius = 8 * mEnv.ws();
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void CustomizeRow::mousePressEvent(QMouseEvent* event)
{
    // A pinned row or another button leaves mDragging false, so the moves and the release that
    // follow emit no drag signals.
    if (mPinned || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Having taken the press, this row goes on receiving the moves and the release even when the
    // pointer is over other rows. That is why it reports global positions and leaves finding the
    // target to the panel.
    mDragging = true;
    emit dragStarted(mKey);
    event->accept();
}

void CustomizeRow::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragging)
        emit dragMoved(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CustomizeRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (mDragging) {
        mDragging = false;
        emit dragEnded();
    }
    QWidget::mouseReleaseEvent(event);
}

const QString CustomizePanelView::hint = u"Drag a block to move it. Switch one off to hide it. Board stays on top."_s;

CustomizePanelView::CustomizePanelView(QStringList order, BlockVisibility& blocks, Move move,
                                       std::function<void()> onDone, const Theme& theme, QWidget* parent)
    : QWidget(parent), mOrder(std::move(order)), mBlocks(blocks), mMove(std::move(move)), mOnDone(std::move(onDone)),
      mTheme(theme), mEnv(this, theme)
{
    setAccessibleName(u"Customize Panel"_s);
    mOuter = new QVBoxLayout(this);
    mCard = new QWidget(this);
    // The outline is worked out from the size passed in and reads the scale at each call, so the
    // corners follow it at 12 × ws.
    new LiftedBacking(
        mCard, Palette::surface, Shadow::card(),
        [this](const QSizeF& size) {
            QPainterPath path;
            const double radius = 12 * mEnv.ws();
            path.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
            return path;
        },
        theme);
    mOuter->addWidget(mCard);
    // Takes up the spare height, so the card stays at the top instead of stretching.
    mOuter->addStretch(1);

    mCardLayout = new QVBoxLayout(mCard);
    auto* header = new QHBoxLayout;
    mTitle = new WorkspaceText(TypeStyle::eyebrow, Palette::textSecondary, WorkspaceText::Flow::line, theme, mCard);
    mTitle->setText(u"Customize Panel"_s.toUpper());
    mTitle->setAccessibleName(u"Customize Panel"_s);
    mDone = new PushButton(
        PushButton::Spec{u"Done"_s, MacControlSize::small, false, true, false, std::nullopt, std::nullopt,
                         std::nullopt},
        [this] {
            // Calling an empty std::function would throw, so a panel without a callback has a
            // button that does nothing.
            if (mOnDone)
                mOnDone();
        },
        theme, mCard);
    mDone->setAccessibleName(u"Done Customizing"_s);
    header->addWidget(mTitle, 1);
    header->addWidget(mDone);
    mCardLayout->addLayout(header);
    mHint = new WorkspaceText(TypeStyle::caption, Palette::textSecondary, WorkspaceText::Flow::line, theme, mCard);
    mHint->setText(hint);
    mCardLayout->addWidget(mHint);
    mRowsLayout = new QVBoxLayout;
    mCardLayout->addLayout(mRowsLayout);

    // Made before placeRows(), since row() reads this pointer unchecked. It is kept out of mRows,
    // so placeRows() never takes it from the layout and it stays first.
    mBoardRow = new CustomizeRow(Blocks::boardKey, true, mBlocks, theme, mCard);
    mRowsLayout->addWidget(mBoardRow);
    connect(&mBlocks, &BlockVisibility::visibleChanged, this, [this] {
        for (CustomizeRow* row : rows())
            row->refresh();
    });
    placeRows();
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &CustomizePanelView::applyScale);
}

void CustomizePanelView::setOrder(const QStringList& order)
{
    // An unchanged order returns before any layout work.
    if (order == mOrder)
        return;
    mOrder = order;
    placeRows();
}

// The Board row comes first wherever its key stands in the order: A, Board, B gives Board, A, B.
// Keys that have no row are passed over.
QList<CustomizeRow*> CustomizePanelView::rows() const
{
    QList<CustomizeRow*> shown{mBoardRow};
    for (const QString& key : mOrder)
        if (CustomizeRow* found = row(key); found && found != mBoardRow)
            shown.push_back(found);
    return shown;
}

CustomizeRow* CustomizePanelView::row(const QString& key) const
{
    if (key == mBoardRow->key())
        return mBoardRow;
    // The rows are held by QPointer, so one whose widget has been deleted reads as null and is
    // skipped.
    for (const QPointer<CustomizeRow>& candidate : mRows)
        if (candidate && candidate->key() == key)
            return candidate;
    return nullptr;
}

// Runs at every move of a drag, not at the release, so the callback can be called many times
// before the button goes up. Over the dragged row itself, the Board row or a gap between rows
// nothing happens.
void CustomizePanelView::dragOver(const QPoint& globalPosition)
{
    if (!mDragging)
        return;
    for (CustomizeRow* target : rows()) {
        if (target->isPinned() || target->key() == *mDragging)
            continue;
        // The global point is mapped into each row's own coordinates, where rect() starts at 0, 0.
        if (target->rect().contains(target->mapFromGlobal(globalPosition))) {
            if (mMove)
                mMove(*mDragging, target->key());
            // Stops at the first hit: the callback may have led to a new order, which moves the
            // rows this loop is walking.
            return;
        }
    }
}

// The rows keep their widgets and only change places; the Board row stays first.
void CustomizePanelView::placeRows()
{
    for (const QString& key : std::as_const(mOrder)) {
        // A key that already has a row keeps its widget. A reorder in the middle of a drag depends
        // on this, as the pressed row holds the drag state and receives the mouse events.
        if (key == Blocks::boardKey || row(key))
            continue;
        auto* added = new CustomizeRow(key, false, mBlocks, mTheme, mCard);
        // Remembers which key is being dragged, because dragMoved carries only a position;
        // dragOver() ignores moves once dragEnded has cleared it.
        connect(added, &CustomizeRow::dragStarted, this, [this](const QString& dragged) { mDragging = dragged; });
        connect(added, &CustomizeRow::dragMoved, this, &CustomizePanelView::dragOver);
        connect(added, &CustomizeRow::dragEnded, this, [this] { mDragging.reset(); });
        mRows.push_back(added);
    }
    // Removing a widget from a layout does not delete it. With Board, A, B shown and a new order
    // of B, A, this leaves Board alone, and the loop below appends B and then A.
    for (const QPointer<CustomizeRow>& row : std::as_const(mRows))
        if (row)
            mRowsLayout->removeWidget(row);
    for (CustomizeRow* row : rows())
        if (row != mBoardRow)
            mRowsLayout->addWidget(row);
}

// Layouts store margins and spacings as plain pixel counts, so each one has to be set again when
// the scale changes. The constructor calls this only after all three layouts exist.
void CustomizePanelView::applyScale()
{
    const double ws = mEnv.ws();
    mOuter->setContentsMargins(scaledPixels(14, ws), scaledPixels(14, ws), scaledPixels(16, ws), scaledPixels(14, ws));
    mOuter->setSpacing(0);
    mCardLayout->setContentsMargins(scaledPixels(16, ws), scaledPixels(12, ws), scaledPixels(16, ws),
                                    scaledPixels(12, ws));
    mCardLayout->setSpacing(scaledPixels(8, ws));
    mRowsLayout->setSpacing(scaledPixels(4, ws));
}

} // namespace corvane
