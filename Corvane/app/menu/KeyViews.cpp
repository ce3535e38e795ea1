#include "Corvane/app/menu/KeyViews.h"

#include <QEvent>
#include <QKeyEvent>

#include <optional>

namespace corvane {

namespace {

// The key-equivalent pass of one window. Qt offers every key press as a ShortcutOverride first,
// from the focused widget up to the window; accepting it keeps the menu shortcuts away. Whatever
// the widgets below left unclaimed reaches this filter on the window, which offers it to the
// window's key views. The key press Qt sends after an accepted override is swallowed: the key
// view has already acted on it.
class KeyEquivalentPass final : public QObject {
public:
    static void install(QWidget* window)
    {
        if (!window->findChild<QObject*>(passName(), Qt::FindDirectChildrenOnly))
            new KeyEquivalentPass(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            mAnswered.reset();
            if (!offerKeyEquivalent(window, KeyEvent::from(*key)))
                return false;
            mAnswered = key->keyCombination();
            key->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && mAnswered) {
            const bool answered = static_cast<QKeyEvent*>(event)->keyCombination() == *mAnswered;
            mAnswered.reset();
            return answered;
        }
        return false;
    }

private:
    explicit KeyEquivalentPass(QWidget* window) : QObject(window)
    {
        setObjectName(passName());
        window->installEventFilter(this);
    }

    // One pass per window, found by its name.
    static QString passName() { return QStringLiteral("corvaneKeyEquivalentPass"); }

    std::optional<QKeyCombination> mAnswered;
};

} // namespace

KeyEquivalentView::KeyEquivalentView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    if (parent)
        KeyEquivalentPass::install(window());
}

bool KeyEquivalentView::performKeyEquivalent(const KeyEvent&)
{
    return false;
}

bool KeyEquivalentView::event(QEvent* event)
{
    // The window a view ends up in is known once it is reparented or its window is shown.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && parentWidget())
        KeyEquivalentPass::install(window());
    return QWidget::event(event);
}

bool offerKeyEquivalent(QWidget* root, const KeyEvent& event)
{
    if (!root)
        return false;
    if (auto* view = qobject_cast<KeyEquivalentView*>(root); view && view->performKeyEquivalent(event))
        return true;
    // Depth first, in the order the views were added; views inside hidden pages stay out.
    for (KeyEquivalentView* view : root->findChildren<KeyEquivalentView*>())
        if (view->isVisibleTo(root) && view->performKeyEquivalent(event))
            return true;
    return false;
}

PinnedKeyEquivalent::PinnedKeyEquivalent(MenuShortcut shortcut, std::function<void()> action, QWidget* parent)
    : KeyEquivalentView(parent), mShortcut(shortcut), mAction(std::move(action))
{
}

void PinnedKeyEquivalent::setAction(std::function<void()> action)
{
    mAction = std::move(action);
}

bool PinnedKeyEquivalent::performKeyEquivalent(const KeyEvent& event)
{
    if (!matchesPinned(mShortcut, event))
        return KeyEquivalentView::performKeyEquivalent(event);
    if (mAction)
        mAction();
    return true;
}

bool ClosesWindowOnCmdW::performKeyEquivalent(const KeyEvent& event)
{
    if (!matches(MenuShortcut::closeTab, event) || !parentWidget())
        return KeyEquivalentView::performKeyEquivalent(event);
    window()->close();
    return true;
}

} // namespace corvane
