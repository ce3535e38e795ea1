/*
 * Shows a content widget in a card laid over an existing window, as a popover, sheet or switcher,
 * without opening a window of its own. show() takes the content and anchor, install() builds the
 * card and its layers in the anchor's window, and position() places them, again whenever the
 * window, anchor, scroll position or content size changes. close() undoes install() but leaves the
 * content alive, so dismiss(), fadeClose() and anchorMoved() decide whether it is deleted or kept
 * for another showing. Keys reach the panel through the card; clicks and focus changes outside a
 * popover reach it through event filters and signals.
 */
#include "Corvane/components/design/InWindowPanel.h"

#include "Corvane/app/OpenSheets.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PanelChrome.h"
#include "Corvane/components/design/Theme.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

namespace {

// position() grows the surface by this margin and the surface paints the card this far in, so both
// must use the same value or the chrome slips off the card.
constexpr int margin = int(PanelChrome::panelMargin);

const PanelChrome& chromeOf(InWindowPanel::Kind kind)
{
    switch (kind) {
    case InWindowPanel::Kind::popover: return PanelChrome::popover();
    case InWindowPanel::Kind::switcher: return PanelChrome::switcher();
    case InWindowPanel::Kind::sheet:
    case InWindowPanel::Kind::dimmedSheet: break;
    }
    return PanelChrome::sheet();
}

// The content at its ideal size in both directions.
QSizeF idealSize(const QWidget* content)
{
    if (!content)
        return {};
    // An invalid hint of -1 by -1 becomes 0 by 0 before the limits apply; with a minimum of 200 by
    // 100 the result is 200 by 100.
    QSize size = content->sizeHint().expandedTo(QSize(0, 0));
    size = size.expandedTo(content->minimumSize()).boundedTo(content->maximumSize());
    // Wrapping content may need more height at the chosen width: if 200 wide needs 140, a height
    // of 100 grows to 140.
    if (content->hasHeightForWidth())
        size.setHeight(std::max(size.height(), content->heightForWidth(size.width())));
    return QSizeF(size);
}

bool contains(const QWidget* ancestor, const QWidget* widget)
{
    return ancestor && widget && (ancestor == widget || ancestor->isAncestorOf(widget));
}

// Eats the key press that follows a ShortcutOverride the panel answered, wherever focus has
// gone meanwhile (the panel may have closed), so no widget acts on the key a second time.
class KeySwallow : public QObject {
public:
    // It watches the application object, so it sees the key press before the receiving widget
    // does, and it has no parent, so the end of the card doesn't take it away.
    explicit KeySwallow(const QKeyEvent& event) : mKey(event.key()), mModifiers(event.modifiers())
    {
        QCoreApplication::instance()->installEventFilter(this);
        // The press follows the override at once; a press that never comes leaves nothing behind.
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (mDone || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != mKey || key->modifiers() != mModifiers)
            return false;
        // One press is eaten at most; a repeat of the same key before the deletion passes through.
        mDone = true;
        return true;
    }

private:
    int mKey;
    Qt::KeyboardModifiers mModifiers;
    bool mDone = false;
};

// A painted layer of the panel that takes no clicks and no focus and fades with the card.
class PanelLayer : public QWidget {
public:
    explicit PanelLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setOpacity(double opacity)
    {
        mOpacity = opacity;
        update();
    }

protected:
    double opacity() const { return mOpacity; }

private:
    double mOpacity = 1;
};

// Draws the card's chrome, shadow and arrow in the margin around the card.
class PanelSurface : public PanelLayer {
public:
    PanelSurface(const InWindowPanel& panel, const Theme& theme, QWidget* parent)
        : PanelLayer(parent), mPanel(panel), mTheme(theme)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& placement = mPanel.placement();
        const QSizeF card = mPanel.card() ? QSizeF(mPanel.card()->size()) : QSizeF();
        // close() resets the placement while the surface still awaits deletion, so a late paint
        // must draw nothing.
        if (!placement || card.isEmpty())
            return;
        const bool popover = mPanel.kind() == InWindowPanel::Kind::popover;
        QPainter painter(this);
        painter.setOpacity(opacity());
        chromeOf(mPanel.kind())
            .paintSurface(painter, QRectF(QPointF(margin, margin), card), placement->side, placement->arrowX,
                          popover ? PanelChrome::popoverArrow : QSizeF(), std::nullopt, mTheme.appearance());
    }

private:
    const InWindowPanel& mPanel;
    const Theme& mTheme;
};

// Dims what lies behind a sheet or the switcher; the shield above it takes the clicks.
class PanelScrim : public PanelLayer {
public:
    PanelScrim(const Theme& theme, QWidget* parent) : PanelLayer(parent), mTheme(theme) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity());
        painter.fillRect(rect(), Palette::scrim.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

// A transparent layer that swallows every click and wheel turn over its area.
class PanelShield : public QWidget {
public:
    explicit PanelShield(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        // The copy keeps the function alive while it runs, even if the handler replaces onClick.
        if (const auto click = onClick)
            click();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
};

QAccessibleInterface* panelAccessible(const QString& key, QObject* object);

} // namespace

// The card: it holds the content, keeps Tab inside itself and answers key equivalents.
class InWindowPanelCard : public QWidget {
public:
    InWindowPanelCard(InWindowPanel& panel, QWidget* parent) : QWidget(parent), mPanel(&panel)
    {
        // Qt drops its factories with the application object, and skips one it already has.
        QAccessible::installFactory(panelAccessible);
        // A click on a bare part of the content gives focus to the card, which keeps it inside the
        // panel; in a popover, focus landing elsewhere in the window would dismiss it.
        setFocusPolicy(Qt::ClickFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    InWindowPanel* panel() const { return mPanel; }

    void setContent(QWidget* content)
    {
        content->setParent(this);
        layout()->addWidget(content);
        // Changing the parent hides a widget, and close() hides the content too, so it has to be
        // shown again.
        content->show();
    }

    void setOpacity(double opacity)
    {
        // The effect is made at the first opacity change, so a card that never fades is drawn
        // without it. The card owns it from then on.
        if (!mOpacityEffect) {
            mOpacityEffect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(mOpacityEffect);
        }
        mOpacityEffect->setOpacity(opacity);
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Reached only when no widget inside the card took the key for itself.
            auto* key = static_cast<QKeyEvent*>(event);
            if (mPanel && mPanel->handleKeyEquivalent(*key)) {
                // Accepting the override stops Qt from firing a shortcut for this key, but the
                // ordinary key press still follows, which is why KeySwallow is needed.
                key->accept();
                new KeySwallow(*key);
                return true;
            }
            break;
        }
        case QEvent::LayoutRequest: {
            // The layout handles the request first, so the size measured below reflects the
            // change. The report waits for the next turn, so the card isn't moved from within its
            // own layout event.
            const bool handled = QWidget::event(event);
            if (mPanel && mPanel->content()) {
                const QSizeF size = idealSize(mPanel->content());
                QTimer::singleShot(0, mPanel, [panel = mPanel, size] {
                    if (panel)
                        panel->sizeReported(size);
                });
            }
            return handled;
        }
        default: break;
        }
        return QWidget::event(event);
    }

    // Tab and Shift+Tab go round the card's own widgets, as in a window of its own.
    bool focusNextPrevChild(bool next) override
    {
        if (!isVisible())
            return QWidget::focusNextPrevChild(next);
        // The walk starts at the focused widget, or at the card when focus is elsewhere. The focus
        // chain is a ring through the whole window, so widgets outside the card are stepped over
        // until the start comes round again.
        QWidget* start = QApplication::focusWidget();
        if (!contains(this, start))
            start = this;
        for (QWidget* w = start;;) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            // Returning true with nothing found leaves focus where it is; false would tell Qt that
            // the card had no place for it.
            if (!w || w == start)
                return true;
            if (contains(this, w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }

    // The content is clipped to the card's rounded corners.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath path;
        const double radius = mPanel ? chromeOf(mPanel->kind()).radius : 0;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    QPointer<InWindowPanel> mPanel;
    QGraphicsOpacityEffect* mOpacityEffect = nullptr;
};

namespace {

// Qt has no popover role: popovers read as panes, sheets and the switcher as dialogs.
QAccessibleInterface* panelAccessible(const QString&, QObject* object)
{
    // The card class declares no Q_OBJECT, so qobject_cast can't tell it from a plain QWidget.
    // Null for other objects leaves them to Qt's other factories.
    auto* card = dynamic_cast<InWindowPanelCard*>(object);
    if (!card)
        return nullptr;
    const bool popover = card->panel() && card->panel()->kind() == InWindowPanel::Kind::popover;
    return new QAccessibleWidget(card, popover ? QAccessible::Pane : QAccessible::Dialog);
}

// The pointer is cleared at once although deletion waits for the event loop, so the panel counts
// as closed immediately while a handler running inside the widget can still return.
void discard(QPointer<QWidget>& widget)
{
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    widget = nullptr;
}

} // namespace

InWindowPanel::InWindowPanel(Kind kind, QString label, const Theme& theme, QObject* parent)
    : QObject(parent), mKind(kind), mLabel(std::move(label)), mTheme(theme)
{
}

// close() first takes the content out of the card, then clearContent() schedules its deletion. The
// dismiss handler isn't called.
InWindowPanel::~InWindowPanel()
{
    close();
    clearContent();
}

void InWindowPanel::setLabel(const QString& label)
{
    mLabel = label;
    if (mCard)
        mCard->setAccessibleName(label);
}

// Called when the panel goes by dismiss() or by losing its anchor, after the card has closed. A
// plain close() and the end of a fade don't call it.
void InWindowPanel::setOnDismiss(std::function<void()> onDismiss)
{
    mOnDismiss = std::move(onDismiss);
}

// When set, it replaces dismissal on Escape, and closing the panel is then left to the handler.
void InWindowPanel::setOnEscape(std::function<void()> onEscape)
{
    mOnEscape = std::move(onEscape);
}

void InWindowPanel::setOnKey(KeyHandler onKey)
{
    mOnKey = std::move(onKey);
}

void InWindowPanel::show(QWidget* content, QWidget* anchor)
{
    // A dismissal that anchorMoved() has queued finds this flag cleared and does nothing, so
    // showing again in the same turn keeps the panel.
    mDismissPending = false;
    // A field request made while the content is swapped in waits for the end of the show.
    mShowing = true;
    // The same content stays in place, so a repeated show() only updates the anchor and position.
    // New content goes into the open card here, or into a new one in install().
    if (content != mContent) {
        clearContent();
        mContent = content;
        if (mCard && content)
            static_cast<InWindowPanelCard*>(mCard.data())->setContent(content);
    }
    mAnchor = anchor;
    // A hidden anchor gives no place to show the card, so the content is kept until anchorMoved()
    // reports a window and calls show() again.
    if (!anchor || !anchor->isVisible()) {
        mShowing = false;
        mWaiting = true;
        return;
    }
    mWaiting = false;
    QWidget* window = anchor->window();
    // This has to be read before install(), which sets both the card and the parent.
    const bool isNew = !mCard || !mParent || mParent != window;
    if (isNew)
        install(window);
    position();
    mShowing = false;
    // Focus moves only for a new card, so updating an open one doesn't take the keys from the
    // field in use. The card takes focus first, as the fallback when neither branch below finds a
    // widget.
    if (isNew && mCard) {
        mCard->setFocus(Qt::OtherFocusReason);
        if (mOpensOnField)
            focusFirstField();
        else if (QWidget* shown = mContent; shown && shown->focusProxy())
            // Content that names a widget to take the keys gets them at once.
            shown->setFocus(Qt::OtherFocusReason);
    }
}

void InWindowPanel::install(QWidget* window)
{
    // A card still open in another window is taken down with its filters and observers, which also
    // frees the content to move into the new card.
    close();
    mParent = window;
    // Noted before the new card takes focus, so that close() can give it back. Focus in another
    // window isn't recorded, and close() then falls back to the window itself.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window)
        mFocusBefore = focus;

    auto* card = new InWindowPanelCard(*this, window);
    card->setAccessibleName(mLabel);
    mCard = card;
    // The content reads the presenting view's workspace values through a context of its own.
    auto* context = new WorkspaceContext(card);
    // The current values are copied before connecting because the signals report only later
    // changes. Both ends of each connection are objects, so it ends with whichever goes first.
    if (WorkspaceContext* source = WorkspaceContext::find(mAnchor)) {
        context->setScale(source->scale());
        context->setFullScreen(source->fullScreen());
        context->setLiveResize(source->liveResize());
        connect(source, &WorkspaceContext::scaleChanged, context, &WorkspaceContext::setScale);
        connect(source, &WorkspaceContext::fullScreenChanged, context, &WorkspaceContext::setFullScreen);
        connect(source, &WorkspaceContext::liveResizeChanged, context, &WorkspaceContext::setLiveResize);
    }
    if (mContent)
        card->setContent(mContent);

    mSurface = new PanelSurface(*this, mTheme, window);
    // A popover has no shield, so clicks beside it still reach the widgets there. Sheets swallow
    // such clicks, and only the switcher's shield also dismisses.
    if (mKind != Kind::popover) {
        auto* shield = new PanelShield(window);
        if (mKind == Kind::switcher) {
            shield->onClick = [self = QPointer<InWindowPanel>(this)] {
                if (self)
                    self->dismiss();
            };
        }
        mShield = shield;
    }
    if (mKind == Kind::dimmedSheet || mKind == Kind::switcher)
        mScrim = new PanelScrim(mTheme, window);
    raiseLayers();
    if (mKind == Kind::sheet || mKind == Kind::dimmedSheet) {
        // The window is kept apart from mParent so that close() reports the same one to
        // OpenSheets, even after it has cleared mParent.
        mSheetWindow = window;
        OpenSheets::shared().opened(window);
    }

    window->installEventFilter(this);
    if (mAnchor)
        mAnchor->installEventFilter(this);
    // Scrolling moves a container of the anchor and not the anchor itself, so no Move event
    // arrives. The bars of the nearest enclosing scroll area are watched instead.
    for (QWidget* w = mAnchor; w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(w)) {
            for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
                mObservers.push_back(connect(bar, &QScrollBar::valueChanged, this, &InWindowPanel::schedulePosition));
            break;
        }
    }
    mObservers.push_back(connect(&mTheme, &Theme::appearanceChanged, this, [this] {
        if (mSurface)
            mSurface->update();
        if (mScrim)
            mScrim->update();
    }));
    if (mKind == Kind::popover) {
        // A popover goes as soon as focus or a click lands elsewhere in its window.
        mInputWindow = window->windowHandle();
        // The native window receives mouse input ahead of its widgets, so a click is noticed even
        // when a widget would consume it.
        if (mInputWindow)
            mInputWindow->installEventFilter(this);
        mObservers.push_back(connect(qApp, &QApplication::focusChanged, this,
                                     [this](QWidget*, QWidget* now) { cardFocusChanged(now); }));
    }
}

void InWindowPanel::raiseLayers()
{
    // Listed from bottom to top: each raise() goes above the one before, which leaves the card on
    // top and the scrim lowest.
    for (QWidget* layer : {mScrim.data(), mShield.data(), mSurface.data(), mCard.data()}) {
        if (layer) {
            layer->show();
            layer->raise();
        }
    }
}

void InWindowPanel::position()
{
    // Cleared before the early return, so a call that finds the card gone doesn't block later
    // scheduling.
    mPositionPending = false;
    if (!mCard || !mParent)
        return;
    // Remembered as the size in use, against which sizeReported() compares.
    mCardSize = idealSize(mContent);
    // Placement works in coordinates that start at the content area's corner. With the area at (0,
    // 40), an anchor at (100, 90) in the window is passed as (100, 50), and a resulting frame at
    // (80, 70) lands at (80, 110).
    const QRect area = contentArea(mParent);
    InWindowPlacement placement;
    switch (mKind) {
    case Kind::popover: {
        QRectF anchor;
        if (mAnchor && mAnchor->window() == mParent)
            anchor = QRectF(QPointF(mAnchor->mapTo(mParent, QPoint(0, 0)) - area.topLeft()), QSizeF(mAnchor->size()));
        placement = InWindowPlacement::popover(mCardSize, anchor, QSizeF(area.size()));
        break;
    }
    case Kind::sheet: placement = InWindowPlacement::sheet(mCardSize, QSizeF(area.size())); break;
    case Kind::dimmedSheet: placement = InWindowPlacement::dimmedSheet(mCardSize, QSizeF(area.size())); break;
    case Kind::switcher: placement = InWindowPlacement::switcher(mCardSize, QSizeF(area.size()), 14); break;
    }
    mPlacement = placement;

    const QRect card(int(std::lround(area.x() + placement.frame.x())), int(std::lround(area.y() + placement.frame.y())),
                     int(std::lround(placement.frame.width())), int(std::lround(placement.frame.height())));
    mCard->setGeometry(card);
    mSurface->setGeometry(card.adjusted(-margin, -margin, margin, margin));
    // The side or arrow may change while the surface keeps its size, and that alone wouldn't cause
    // a repaint.
    mSurface->update();

    // A dimmed sheet leaves the top band of the area uncovered and clickable. In an area shorter
    // than the band the height stops at 0.
    QRect covered = area;
    if (mKind == Kind::dimmedSheet)
        covered = QRect(area.x(), area.y() + headerBand, area.width(), std::max(area.height() - headerBand, 0));
    if (mShield)
        mShield->setGeometry(covered);
    if (mScrim)
        mScrim->setGeometry(covered);
    // Widgets added to the window since the last placement would otherwise lie above the panel.
    raiseLayers();
}

void InWindowPanel::schedulePosition()
{
    // Layouts settle after the resize that moved them, so place the card on the next turn.
    if (mPositionPending || !mCard)
        return;
    // Further requests in this turn are dropped, so a burst of resize and scroll events places the
    // card once.
    mPositionPending = true;
    QTimer::singleShot(0, this, &InWindowPanel::position);
}

// Takes the panel off the window without calling the dismiss handler or deleting the content.
// Without a card it does nothing, so it may be called repeatedly.
void InWindowPanel::close()
{
    if (!mCard)
        return;
    mFadingClosed = false;
    // The observers go before focus is moved below; otherwise the focus change would reach
    // cardFocusChanged() and dismiss a popover that is already closing.
    for (const QMetaObject::Connection& observer : mObservers)
        disconnect(observer);
    mObservers.clear();
    if (mInputWindow)
        mInputWindow->removeEventFilter(this);
    mInputWindow = nullptr;
    if (mParent)
        mParent->removeEventFilter(this);
    if (mAnchor)
        mAnchor->removeEventFilter(this);

    // Focus goes back to where it was, before the card hides and Qt picks a widget of its own.
    const bool hadFocus = contains(mCard, QApplication::focusWidget());
    // Focus is moved only if the card held it, so a widget the user has just clicked keeps it.
    if (hadFocus && mParent && mParent->isVisible()) {
        if (mFocusBefore && mFocusBefore->isVisible() && mFocusBefore->isEnabled())
            mFocusBefore->setFocus(Qt::OtherFocusReason);
        else
            mParent->setFocus(Qt::OtherFocusReason);
    }
    // Taken out of the card, the content survives the card's deletion and can be shown again.
    if (mContent && mContent->parentWidget() == mCard) {
        mContent->hide();
        mCard->layout()->removeWidget(mContent);
        mContent->setParent(nullptr);
    }
    discard(mScrim);
    discard(mShield);
    discard(mSurface);
    discard(mCard);
    // A field request lasts for one showing; the next card needs its own.
    mOpensOnField = false;
    mPlacement.reset();
    mCardSize = QSizeF();
    mFocusBefore = nullptr;
    mParent = nullptr;
    if (mSheetWindow)
        OpenSheets::shared().closed(mSheetWindow);
    mSheetWindow = nullptr;
}

void InWindowPanel::dismiss()
{
    if (!mCard)
        return;
    close();
    // A panel waiting for its anchor still needs the content for the next show(), so only a
    // finished one drops it.
    if (!mWaiting)
        clearContent();
    // The handler runs last, on a panel already closed, so it may show it again. The copy stays
    // valid if the handler is replaced meanwhile.
    if (const auto onDismiss = mOnDismiss)
        onDismiss();
}

void InWindowPanel::clearContent()
{
    if (mContent) {
        mContent->hide();
        mContent->deleteLater();
    }
    mContent = nullptr;
}

void InWindowPanel::fadeClose(ClosingFade fade)
{
    // With no card there is nothing to fade: the content is dropped at once and onClosed isn't
    // called.
    if (!mCard) {
        mWaiting = false;
        close();
        clearContent();
        return;
    }
    // A second request during a fade is ignored, along with its own onClosed.
    if (mFadingClosed)
        return;
    mFadingClosed = true;
    mCard->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QPointer<InWindowPanel> self(this);
    const QPointer<QWidget> faded(mCard);
    // Each step checks that the card is still the one the fade began with, so an old animation
    // can't dim a card opened since.
    auto setOpacity = [self, faded](double opacity) {
        if (self && faded && self->mCard == faded)
            self->setOpacity(opacity);
    };
    // If the card was closed or replaced during the fade, this does nothing, and onClosed isn't
    // called either.
    auto completion = [self, faded, onClosed = std::move(fade.onClosed)] {
        if (!self || !faded || self->mCard != faded)
            return;
        self->mWaiting = false;
        self->close();
        self->clearContent();
        if (onClosed)
            onClosed();
    };
    if (fade.animate)
        fade.animate(fade.duration, std::move(setOpacity), std::move(completion));
    else
        defaultFade(fade.duration, std::move(setOpacity), std::move(completion), this);
}

void InWindowPanel::setOpacity(double opacity)
{
    if (auto* card = static_cast<InWindowPanelCard*>(mCard.data()))
        card->setOpacity(opacity);
    // The shield paints nothing and needs no fading. Both layers here derive from PanelLayer,
    // which the cast relies on.
    for (QWidget* layer : {mSurface.data(), mScrim.data()})
        if (auto* faded = static_cast<PanelLayer*>(layer))
            faded->setOpacity(opacity);
}

void InWindowPanel::defaultFade(double duration, std::function<void(double)> setOpacity,
                                std::function<void()> completion, QObject* context)
{
    auto* animation = new QVariantAnimation(context);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    // The duration is in seconds and the animation wants milliseconds: 0.15 becomes 150, and a
    // negative value counts as 0.
    animation->setDuration(int(std::lround(std::max(duration, 0.0) * 1000)));
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [setOpacity = std::move(setOpacity)](const QVariant& value) { setOpacity(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, animation, std::move(completion));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void InWindowPanel::anchorMoved(QWidget* window)
{
    if (!mAnchor)
        return;
    if (window) {
        if (mWaiting && !mCard) {
            // Shown again before the dismissal went out, as when a page is flipped away and
            // back while the window settles: the panel stays.
            show(mContent, mAnchor);
        }
        return;
    }
    if (!mCard)
        return;
    close();
    // The card goes at once, but the content and the dismiss handler wait one turn. If the anchor
    // returns to a window first, show() clears the pending flag and the same content comes back.
    mWaiting = true;
    mDismissPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!std::exchange(mDismissPending, false) || mCard)
            return;
        mWaiting = false;
        clearContent();
        if (const auto onDismiss = mOnDismiss)
            onDismiss();
    });
}

void InWindowPanel::requestFieldFocus()
{
    mOpensOnField = true;
    // Without a card, or during show(), the request is only recorded, and show() acts on it once
    // the card is placed.
    if (mCard && !mShowing)
        focusFirstField();
}

void InWindowPanel::focusFirstField()
{
    if (QWidget* field = firstEditableField(mCard))
        field->setFocus(Qt::OtherFocusReason);
}

void InWindowPanel::sizeReported(QSizeF size)
{
    if (!mCard)
        return;
    // Only a difference above half a pixel counts. Placing the card may bring another layout
    // request with the same size, and this check ends that round.
    if (std::abs(size.width() - mCardSize.width()) > 0.5 || std::abs(size.height() - mCardSize.height()) > 0.5)
        position();
}

// Tries the key handler first, then the close-tab shortcut, then Escape. True means the key is
// used up, and the card then also swallows the press that follows.
bool InWindowPanel::handleKeyEquivalent(const QKeyEvent& event)
{
    const KeyEvent key = KeyEvent::from(event);
    if (key.type != KeyEvent::Type::keyDown)
        return false;
    // Copies: a handler may replace itself or close the panel while it runs.
    if (const KeyHandler onKey = mOnKey; onKey && onKey(key))
        return true;
    const std::function<void()> onEscape = mOnEscape;
    if (matches(MenuShortcut::closeTab, key)) {
        // With an Escape action of its own the panel keeps Ctrl+W from closing the tab behind it.
        if (!onEscape)
            dismiss();
        return true;
    }
    constexpr std::uint32_t anyModifier = 0xFFFF0000;
    // Only the upper 16 bits of the flags count: 0x00020000 leaves Escape unanswered, while
    // 0x00000100 masks to 0 and lets it through.
    if (event.key() == Qt::Key_Escape && (key.modifierFlags & anyModifier) == 0) {
        if (onEscape)
            onEscape();
        else
            dismiss();
        return true;
    }
    return false;
}

void InWindowPanel::cardFocusChanged(QWidget* now)
{
    // Null, or focus in another window, isn't a move within this window and leaves the popover
    // open.
    if (now && now->window() == mParent && !contains(mCard, now))
        dismiss();
}

namespace {

bool isPopupWindow(const QWidget* window)
{
    return window && window->windowType() == Qt::Popup;
}

} // namespace

bool InWindowPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        if (watched == mParent || watched == mAnchor)
            schedulePosition();
        break;
    case QEvent::Hide:
        // The window closed or was hidden.
        if (watched == mParent)
            dismiss();
        break;
    // When another application becomes active, activeWindow() is null and doesn't count as a
    // popup, so the popover closes.
    case QEvent::WindowDeactivate:
        // A menu opened from the popover's own controls is no move to another window.
        if (watched == mParent && mKind == Kind::popover && !isPopupWindow(QApplication::activeWindow()))
            dismiss();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mKind != Kind::popover || !mParent || !mCard)
            break;
        if (watched == mInputWindow) {
            // The window's input, before any widget of it has it.
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // The position is compared in the card's own coordinates, since the native event isn't
            // addressed to any widget.
            if (!mCard->rect().contains(mCard->mapFromGlobal(at)))
                dismiss();
        } else if (watched == mParent) {
            dismiss();
        }
        break;
    default: break;
    }
    // The event isn't consumed, so the click that dismisses a popover still reaches the widget
    // under it.
    return QObject::eventFilter(watched, event);
}

// Walks up the parents to the nearest card. The result is also null when that card's panel has
// already been destroyed.
InWindowPanel* InWindowPanel::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* card = dynamic_cast<const InWindowPanelCard*>(w))
            return card->panel();
    }
    return nullptr;
}

// Tests the root itself, then searches each child's whole branch before the next sibling, so the
// first match in child order wins. Read-only fields are passed over.
QWidget* InWindowPanel::firstEditableField(QWidget* root)
{
    if (!root)
        return nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(root); field && !field->isReadOnly())
        return field;
    for (QWidget* child : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (QWidget* found = firstEditableField(child))
            return found;
    }
    return nullptr;
}

// In a main window the central widget's geometry leaves out the menu bar, tool bars and status
// bar. Other windows count whole, and null gives an empty rectangle.
QRect InWindowPanel::contentArea(const QWidget* window)
{
    if (const auto* main = qobject_cast<const QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget()->geometry();
    return window ? window->rect() : QRect();
}

} // namespace corvane
