/*
 * Ties an in-window panel to a presenting widget through one flag. Changes to the flag, label or
 * Escape action run update(), which pushes the current settings to the panel, then shows or closes
 * it. In the other direction, a dismissal calls back into setPresented(false), and an event filter
 * reports the widget's showing, hiding and reparenting to the panel. The of() lookups give content
 * widgets actions on the panel around them.
 */
#include "Corvane/components/design/InWindowPanelAnchor.h"

#include <QEvent>

#include <utility>

namespace corvane {

// mPanel is declared before mLabel, so it copies label before the move empties it; swapping the
// members would hand the panel a moved-from string.
InWindowPanelAnchor::InWindowPanelAnchor(InWindowPanel::Kind kind, QWidget* presenting, QString label,
                                         const Theme& theme, ContentFactory content)
    : QObject(presenting), mPanel(kind, label, theme), mPresenting(presenting), mLabel(std::move(label)),
      mContent(std::move(content))
{
    presenting->installEventFilter(this);
}

InWindowPanelAnchor::~InWindowPanelAnchor()
{
    // Tearing down closes the panel without reporting a dismissal.
    mPanel.setOnDismiss({});
    mPanel.setWaiting(false);
    mPanel.close();
    mPanel.clearContent();
}

void InWindowPanelAnchor::setPresented(bool presented)
{
    // The flag changes before update() reads it and a repeated value stops here, so a dismissal
    // reported while closing neither runs update() nor emits again.
    if (presented == mPresented)
        return;
    mPresented = presented;
    update();
    emit presentedChanged(presented);
}

void InWindowPanelAnchor::setLabel(const QString& label)
{
    mLabel = label;
    update();
}

void InWindowPanelAnchor::setOnEscape(std::function<void()> onEscape)
{
    mOnEscape = std::move(onEscape);
    update();
}

void InWindowPanelAnchor::setClosingFade(std::optional<InWindowPanel::ClosingFade> fade)
{
    mClosingFade = std::move(fade);
}

void InWindowPanelAnchor::update()
{
    mPanel.setLabel(mLabel);
    mPanel.setOnDismiss([this] { setPresented(false); });
    mPanel.setOnEscape(mOnEscape);
    if (mPresented) {
        QWidget* content = mPanel.content();
        // The factory runs only when the panel holds no content, so relabelling an open panel
        // shows the same widget again.
        if (!content && mContent)
            content = mContent();
        mPanel.show(content, mPresenting);
        return;
    }
    // fadeClose closes the panel and drops the content itself; falling through to close() would
    // cut the fade short.
    if (mClosingFade) {
        mPanel.fadeClose(*mClosingFade);
        return;
    }
    mPanel.setWaiting(false);
    mPanel.close();
    mPanel.clearContent();
}

bool InWindowPanelAnchor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mPresenting) {
        switch (event->type()) {
        case QEvent::Show: mPanel.anchorMoved(mPresenting->window()); break;
        case QEvent::Hide: mPanel.anchorMoved(nullptr); break;
        // The widget may now sit in another window, so the window is looked up again; while
        // invisible it counts as hidden.
        case QEvent::ParentChange:
            mPanel.anchorMoved(mPresenting->isVisible() ? mPresenting->window() : nullptr);
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

InWindowPanelAnchor* inWindowPopover(QWidget* presenting, const QString& label, const Theme& theme,
                                     InWindowPanelAnchor::ContentFactory content, std::function<void()> onEscape)
{
    auto* anchor = new InWindowPanelAnchor(InWindowPanel::Kind::popover, presenting, label, theme, std::move(content));
    anchor->setOnEscape(std::move(onEscape));
    return anchor;
}

InWindowPanelAnchor* inWindowSheet(QWidget* presenting, bool dimmed, const QString& label, const Theme& theme,
                                   InWindowPanelAnchor::ContentFactory content, std::function<void()> onEscape,
                                   std::optional<InWindowPanel::ClosingFade> closingFade)
{
    const auto kind = dimmed ? InWindowPanel::Kind::dimmedSheet : InWindowPanel::Kind::sheet;
    auto* anchor = new InWindowPanelAnchor(kind, presenting, label, theme, std::move(content));
    anchor->setOnEscape(std::move(onEscape));
    // Set after setOnEscape, whose update() call therefore still finds no fade and takes the plain
    // close path.
    anchor->setClosingFade(std::move(closingFade));
    return anchor;
}

InWindowPanelAnchor* inWindowSwitcher(QWidget* presenting, const QString& label, const Theme& theme,
                                      InWindowPanelAnchor::ContentFactory content)
{
    return new InWindowPanelAnchor(InWindowPanel::Kind::switcher, presenting, label, theme, std::move(content));
}

InWindowPanelClose InWindowPanelClose::of(const QWidget* widget)
{
    const QPointer<InWindowPanel> panel = InWindowPanel::of(widget);
    if (!panel)
        return {};
    // The action holds the panel weakly, so content may keep it and call it after the panel is
    // gone, to no effect.
    return {[panel] {
        if (panel)
            panel->dismiss();
    }};
}

InWindowPanelKeys InWindowPanelKeys::of(const QWidget* widget)
{
    const QPointer<InWindowPanel> panel = InWindowPanel::of(widget);
    if (!panel)
        return {};
    return {[panel](InWindowPanel::KeyHandler handler) {
        if (panel)
            panel->setOnKey(std::move(handler));
    }};
}

InWindowPanelOpensOnField InWindowPanelOpensOnField::of(const QWidget* widget)
{
    const QPointer<InWindowPanel> panel = InWindowPanel::of(widget);
    if (!panel)
        return {};
    return {[panel] {
        if (panel)
            panel->requestFieldFocus();
    }};
}

OpensOnFieldModifier::OpensOnFieldModifier(QWidget* view) : QObject(view)
{
    view->installEventFilter(this);
}

bool OpensOnFieldModifier::eventFilter(QObject* watched, QEvent* event)
{
    // The panel is looked up at the first show, not at construction, because the factory builds
    // content before show() puts it in a card. Later shows leave the focus alone.
    if (!mShown && event->type() == QEvent::Show && watched == parent()) {
        mShown = true;
        InWindowPanelOpensOnField::of(static_cast<QWidget*>(watched)).request();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
