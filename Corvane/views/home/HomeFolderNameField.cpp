/*
 * Edits a folder name through a text field bound to a draft held by the page, and turns keys and
 * focus changes into commit, cancel and focus-lost calls. An event filter on the inner editor sees
 * Return, Esc and the loss of focus before the editor does, and decides what the page is told.
 * HomeFolderNameField takes its callbacks from outside: forRename() wires them for an existing
 * folder, HomeNewFolderEditor for a new one. Those callbacks hold a bare pointer to the
 * controller, which must outlive the fields.
 */
#include "Corvane/views/home/HomeFolderNameField.h"

#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/views/home/HomeFolderDeleteCross.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

// Points at scale 1.
constexpr double chevronWidth = 10;
constexpr double slotSpacing = 8;
constexpr double slotSide = 6;
constexpr double slotEnd = 7;

constexpr auto leavesKeysProperty = "corvaneLeavesKeysInField";

// Widget geometry is in whole pixels, and each length is rounded on its own: at scale 1.25 the
// slot's side of 6 gives 7.5 and so 8, its end of 7 gives 8.75 and so 9.
int px(double points)
{
    return int(std::lround(points));
}

} // namespace

HomeFolderNameField::HomeFolderNameField(std::optional<QString> prompt, Actions actions, const Theme& theme,
                                         QWidget* parent)
    : QWidget(parent), mActions(std::move(actions)), mEnv(this, theme)
{
    // The draft comes from the member because the actions parameter has been moved from by now.
    mField = new MacTextField(mActions.draft,
                              {.label = u"Folder name"_s, .prompt = std::move(prompt), .size = MacControlSize::small},
                              theme, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mField);
    editor()->installEventFilter(this);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeFolderNameField::applyScale);
    applyScale();
}

HomeFolderNameField* HomeFolderNameField::forRename(StartPageController& controller, const Uuid& folderID,
                                                    const Theme& theme, QWidget* parent)
{
    StartPageController* page = &controller;
    // The ID is captured by value, since the reference passed in may not last as long as the
    // callbacks.
    Actions actions{{[page] { return page->state().folderNameDraft; },
                     [page](const QString& draft) { page->setFolderNameDraft(draft); }},
                    [page, folderID] { page->commitFolderRename(folderID); },
                    [page] { page->cancelFolderRename(); },
                    [page, folderID] { page->setFolderRenameFocused(false, folderID); }};
    return new HomeFolderNameField(std::nullopt, std::move(actions), theme, parent);
}

void HomeFolderNameField::leavesKeysInField(QWidget& widget)
{
    // The widget must really take the focus, because eventFilter() looks for the property on the
    // new focus widget. Without a click policy the focus could go to a parent that lacks the
    // property, and the click would count as leaving the field.
    widget.setFocusPolicy(Qt::ClickFocus);
    widget.setProperty(leavesKeysProperty, true);
}

QWidget* HomeFolderNameField::editor() const
{
    return mField->editor();
}

void HomeFolderNameField::applyScale()
{
    setFixedWidth(px(fieldWidth * mEnv.ws()));
}

bool HomeFolderNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Accepting ShortcutOverride keeps a shortcut from claiming the key; Qt then sends it on as a
    // KeyPress. The action runs for the KeyPress alone, so one press does not commit or cancel
    // twice.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key != Qt::Key_Escape && !enter)
            break;
        // Esc and Return stop here: the page would end selection mode with Esc, the column
        // would open its current row with Return.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            const auto& act = key == Qt::Key_Escape ? mActions.cancel : mActions.commit;
            if (act)
                act();
        }
        return true;
    }
    case QEvent::FocusOut: {
        // The window going to the back or a menu opening keeps the name being typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !editor()->isVisible())
            break;
        // The focus widget has already changed when FocusOut is sent, so this is the widget that
        // takes the keys.
        QWidget* taker = QApplication::focusWidget();
        if (reason == Qt::MouseFocusReason && taker && taker->property(leavesKeysProperty).toBool()) {
            // The focus is taken back on a later turn of the event loop, once this change of focus
            // is complete. The editor may be gone or hidden by then, hence both tests.
            QTimer::singleShot(0, editor(), [field = QPointer<QWidget>(editor())] {
                if (field && field->isVisible())
                    field->setFocus(Qt::OtherFocusReason);
            });
            break;
        }
        if (mActions.focusLost)
            mActions.focusLost();
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

HomeNewFolderEditor::HomeNewFolderEditor(StartPageController& controller, const Theme& theme, QWidget* parent)
    : QWidget(parent), mEnv(this, theme)
{
    setAccessibleName(u"New folder"_s);
    StartPageController* page = &controller;
    mChevron = new QWidget(this);
    // An empty widget that holds the chevron's place in the layout. paintEvent() draws the chevron
    // at its geometry, and clicks pass through to the slot.
    mChevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    mName = new HomeFolderNameField(u"New Folder"_s,
                                    {{[page] { return page->state().newFolderDraft; },
                                      [page](const QString& draft) { page->setNewFolderDraft(draft); }},
                                     [page] { page->commitNewFolder(); },
                                     [page] { page->cancelFolderCreation(); },
                                     [page] { page->setNewFolderFocused(false); }},
                                    theme, this);
    mLayout = new QHBoxLayout(this);
    mLayout->addWidget(mChevron, 0, Qt::AlignVCenter);
    mLayout->addWidget(mName, 0, Qt::AlignVCenter);
    mLayout->addStretch(1);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeNewFolderEditor::applyScale);
    // The colour is resolved while painting, so a change of appearance needs only a repaint.
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    applyScale();
}

QRect HomeNewFolderEditor::chevronRect() const
{
    return mChevron->geometry();
}

void HomeNewFolderEditor::applyScale()
{
    const double ws = mEnv.ws();
    mLayout->setContentsMargins(px(slotSide * ws), px(slotEnd * ws), px(slotSide * ws), px(slotEnd * ws));
    mLayout->setSpacing(px(slotSpacing * ws));
    mChevron->setFixedSize(px(chevronWidth * ws), px(SymbolButton::side(HomeFolderDeleteCross::symbolStyle, ws)));
}

void HomeNewFolderEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(chevronRect());
    const double side = SymbolButton::side(HomeFolderDeleteCross::symbolStyle, mEnv.ws());
    const QRectF symbol(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    // Always turned a quarter, so it points down.
    painter.translate(symbol.center());
    // Moving to the symbol's centre first makes the turn go round it, so the symbol stays in its
    // square; positive angles turn clockwise.
    painter.rotate(90);
    painter.translate(-symbol.center());
    paintSymbol(painter, Symbol::chevronRight, symbol, Palette::textTertiary.resolve(mEnv.appearance()));
}

} // namespace corvane
