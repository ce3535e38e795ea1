/*
 * Shows one tab of the strip, Home or a spot, from a Spec that the owner replaces as a whole, and
 * reports what the user does through the Actions callbacks. setSpec() leads to apply(), which
 * brings tooltip, names, rename field and geometry in line with the Spec. The tab never changes
 * its own active or renaming state: a click or Return only calls out, and the owner answers with a
 * new Spec. While mField exists it stands in for the painted title, and measuring, placing and
 * painting all test that pointer.
 */
#include "Corvane/components/design/TabStripTab.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/spots/UntitledNumber.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A rectangle with rounded top corners and square bottom corners.
QPainterPath topRounded(const QRectF& rect, double radius)
{
    // Keeps the corners within the shape: at a width of 10 and a height of 28, a radius of 8 is
    // cut to 5, where the two arcs just meet.
    const double r = std::min({radius, rect.width() / 2, rect.height()});
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    // Qt counts degrees counter-clockwise from three o'clock, so this arc starts at the left (180)
    // and sweeps clockwise by 90 to the top. The one on the right goes from the top to the right
    // side.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

// A tab reads as a page tab named by its title, selected while it is the active one; pressing
// it selects it, as a click does.
class TabStripTab::Accessible : public QAccessibleWidget {
public:
    explicit Accessible(TabStripTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        // Read from the Spec at each query, so there is no second copy of the selection to keep in
        // step.
        state.selected = tab()->mSpec.isActive;
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        // Without a select action the press goes to the base class, like the other action names.
        if (action == pressAction() && tab()->mActions.onSelect)
            tab()->mActions.onSelect();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TabStripTab* tab() const { return static_cast<TabStripTab*>(widget()); }
};

// The in-place rename field: a frameless editor on a small surface-coloured plate with a
// faded accent outline, red while the last offered name stands refused, and the focus ring
// while it has the keyboard.
class TabStripTab::RenameField : public QWidget {
public:
    RenameField(TabStripTab& tab, const Theme& theme) : QWidget(&tab), mTab(tab), mEnv(this, theme)
    {
        mEditor = new QLineEdit(this);
        mEditor->setAccessibleName(u"Spot name"_s);
        mEditor->setFrame(false);
        mEditor->setAttribute(Qt::WA_MacShowFocusRect, false);
        mEditor->setTextMargins(0, 0, 0, 0);
        // The keyboard focus sits in the editor, so its keys and focus changes can be seen here
        // only through a filter.
        mEditor->installEventFilter(this);
        setFocusProxy(mEditor);
        // textEdited comes from the user's typing and not from setText(), so the red outline goes
        // with the first change after a refusal.
        connect(mEditor, &QLineEdit::textEdited, this, [this] { mTab.setRefused(false); });
        connect(&mEnv, &ControlEnvironment::stateChanged, this, [this] {
            applyColors();
            updateRing();
        });
    }

    QLineEdit* editor() const { return mEditor; }

    void apply(const QFont& font, const QColor& ink)
    {
        mEditor->setFont(font);
        mInk = ink;
        applyColors();
        update();
    }

    void place()
    {
        mEditor->setGeometry(QRectF(renamePadding, 0, width() - 2 * renamePadding, height()).toAlignedRect());
        updateRing();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mEditor)
            return QWidget::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Return and Escape belong to the field, not to a default button or a window shortcut.
            auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress to the
            // editor, where the case below acts on it.
            if (isReturnKey(*key) || key->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isReturnKey(*key)) {
                // The callbacks behind commit() may end the renaming and so drop this field. It is
                // deleted only later by the event loop, which lets this handler return normally;
                // true keeps the key from the editor.
                mTab.commit();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                if (mTab.mActions.onEndRename)
                    mTab.mActions.onEndRename();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: updateRing(); break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const Appearance appearance = mEnv.appearance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::surface.resolve(appearance));
        painter.drawRoundedRect(plate, renameRadius, renameRadius);
        QColor outline = (mTab.mRefused ? Palette::danger : Palette::accent).resolve(appearance);
        // Only the accent is faded, an alpha of 1.0 becoming 0.6; the refused colour keeps its
        // full strength.
        if (!mTab.mRefused)
            outline.setAlphaF(outline.alphaF() * 0.6f);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so moving the path in by half a pixel keeps the
        // whole line on the plate. The radius shrinks by the same amount to stay parallel to the
        // plate's corner.
        const double inset = 0.5;
        painter.drawRoundedRect(plate.adjusted(inset, inset, -inset, -inset), renameRadius - inset,
                                renameRadius - inset);
    }

    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void applyColors()
    {
        const Appearance appearance = mEnv.appearance();
        QPalette palette = mEditor->palette();
        // Set for all three groups, so the field keeps its colours when the window goes inactive.
        // The transparent base lets the painted plate show through.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, Qt::transparent);
            palette.setColor(group, QPalette::Text, mInk);
            palette.setColor(group, QPalette::Highlight, Palette::accent.resolve(appearance));
            palette.setColor(group, QPalette::HighlightedText, Palette::onAccent.resolve(appearance));
        }
        mEditor->setPalette(palette);
    }

    void updateRing()
    {
        if (mEditor->hasFocus())
            mEnv.setRing(FocusRing::standard());
        else
            mEnv.setRing(std::nullopt);
    }

    TabStripTab& mTab;
    ControlEnvironment mEnv;
    QLineEdit* mEditor = nullptr;
    QColor mInk;
};

TabStripTab::TabStripTab(Spec spec, Actions actions, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec)), mActions(std::move(actions)), mEnv(this, theme)
{
    QAccessible::installFactory(accessibleThrough<TabStripTab, Accessible>);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_NoSystemBackground);
    // Decided once, at construction: setSpec() neither adds nor removes the button. Later code
    // tests mClose rather than the kind, since a spot without a close action has none.
    if (mSpec.kind == Kind::spot && mActions.onClose) {
        mClose = new SymbolButton({Symbol::xmark, Palette::textTertiary,
                                   [](double ws) { return SymbolButton::side(TypeStyle::caption, ws); },
                                   [](double ws) { return QSizeF(16 * ws, 14 * ws); }},
                                  theme, this);
        connect(mClose, &QAbstractButton::clicked, this, [this] {
            if (mActions.onClose)
                mActions.onClose();
        });
    }
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &TabStripTab::apply);
    // Comes last because apply() uses the close button and the environment made above.
    apply();
}

void TabStripTab::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    // Compared before the move below replaces the old Spec.
    const bool selectionChanged = spec.isActive != mSpec.isActive;
    mSpec = std::move(spec);
    apply();
    if (selectionChanged) {
        // Sent after apply(), so a screen reader that asks back gets the new selection and name.
        // The flag says which state changed, not its new value.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QString TabStripTab::displayTitle(const Spec& spec)
{
    if (spec.kind == Kind::spot && spec.name.isEmpty())
        return u"Untitled"_s;
    return spec.name;
}

bool TabStripTab::isUntitled(const Spec& spec)
{
    return spec.kind == Kind::spot && untitledNumber(spec.name).has_value();
}

const NamedColor& TabStripTab::textColor(const Spec& spec)
{
    // An active tab that counts as untitled keeps the secondary colour; its heavier font and
    // filled background still mark it as active.
    return spec.isActive && !isUntitled(spec) ? Palette::textPrimary : Palette::textSecondary;
}

bool TabStripTab::showsRenameField() const
{
    // Without both callbacks a rename could not be finished or left, so the tab then shows its
    // plain title even if the Spec says it is renaming.
    return mSpec.isRenaming && mActions.onCommitRename && mActions.onEndRename;
}

QFont TabStripTab::titleFont() const
{
    // The active tab's heavier weight changes the title's width, so a change of selection has to
    // lead to a new size hint, as it does through apply().
    return TypeStyle::body.font(ws(), mSpec.isActive ? QFont::DemiBold : QFont::Normal);
}

QMarginsF TabStripTab::padding() const
{
    const double right = mSpec.kind == Kind::spot ? 10 : 14;
    return {14 * ws(), 6 * ws(), right * ws(), 6 * ws()};
}

double TabStripTab::lineHeight() const
{
    return TypeStyle::body.lineHeight * TypeStyle::body.effectiveScale(ws());
}

double TabStripTab::trailingWidth() const
{
    return mClose ? spacing() + mClose->frameSize().width() : 0;
}

double TabStripTab::contentHeight() const
{
    return std::max(lineHeight(), mClose ? mClose->frameSize().height() : 0.0);
}

QRectF TabStripTab::titleRect() const
{
    const QMarginsF pad = padding();
    // Held at zero because the strip can make a tab narrower than its padding and close button
    // together.
    const double width = std::max(0.0, this->width() - pad.left() - pad.right() - trailingWidth());
    const double height = contentHeight();
    return {pad.left(), pad.top() + (height - lineHeight()) / 2, width, lineHeight()};
}

QString TabStripTab::shownTitle() const
{
    // The half pixel of slack keeps a title that just fits from being cut when rounding leaves the
    // rectangle a hair narrower than the text.
    return QFontMetricsF(titleFont()).elidedText(displayTitle(mSpec), Qt::ElideRight, titleRect().width() + 0.5);
}

QAbstractButton* TabStripTab::closeButton() const
{
    return mClose;
}

QWidget* TabStripTab::renameField() const
{
    return mField;
}

QLineEdit* TabStripTab::renameEditor() const
{
    return mField ? mField->editor() : nullptr;
}

void TabStripTab::apply()
{
    // Brings all that hangs on the Spec up to date and may run at any time. The field is made or
    // dropped first, because the size hint and place() depend on whether it exists.
    mEnv.setSwitch(true, std::nullopt,
                   mSpec.kind == Kind::spot
                       ? std::optional<QString>(u"Switch to this spot \u00B7 Double-click: rename"_s)
                       : std::nullopt);
    setAccessibleName(displayTitle(mSpec));
    if (mClose)
        mClose->setHelp(
            mSpec.isDraft ? u"Close this draft (it isn\u2019t saved yet)"_s : u"Close this spot (it stays saved)"_s,
            mSpec.isDraft ? u"Close this draft (it isn\u2019t saved yet)"_s : u"Close this spot (it stays saved)"_s);

    if (showsRenameField() && !mField) {
        // Each time the field is shown it starts from the current name and takes the keyboard.
        mField = new RenameField(*this, mEnv.theme());
        // The text is set only when the field is made, so a later apply(), for a scale change say,
        // keeps what the user has typed. A spot with an empty name starts with the selected word
        // "Untitled".
        mField->editor()->setText(displayTitle(mSpec));
        mField->editor()->selectAll();
        mRefused = false;
        mField->show();
        // The focus comes after show(), as a hidden widget cannot take it at once.
        mField->editor()->setFocus(Qt::OtherFocusReason);
    } else if (!showsRenameField() && mField) {
        // The field may be the one whose key press ended the renaming.
        mField->hide();
        mField->deleteLater();
        // Cleared at once although the object lives on for a moment, so that the geometry calls
        // below already treat the tab as showing its title.
        mField = nullptr;
        mRefused = false;
    }
    // Also reaches a field that was already open, which has to follow a new scale or ink colour.
    if (mField)
        mField->apply(TypeStyle::body.font(ws()), textColor(mSpec).resolve(mEnv.appearance()));
    // Asks the parent to lay out again, while place() arranges the children for the present size;
    // if the parent then resizes the tab, resizeEvent() places them once more.
    updateGeometry();
    place();
    update();
}

void TabStripTab::place()
{
    const QMarginsF pad = padding();
    const double height = contentHeight();
    if (mField) {
        // The same width as in sizeHint(); the two formulas have to stay equal, or the field would
        // run under the close button or leave a gap.
        const double fieldWidth = renameWidth * ws() + 2 * renamePadding;
        mField->setGeometry(
            QRectF(pad.left(), pad.top() + (height - lineHeight()) / 2, fieldWidth, lineHeight()).toAlignedRect());
        mField->place();
    }
    if (mClose) {
        const QSizeF frame = mClose->frameSize();
        mClose->setGeometry(
            QRectF(QPointF(width() - pad.right() - frame.width(), pad.top() + (height - frame.height()) / 2), frame)
                .toAlignedRect());
    }
}

QSize TabStripTab::sizeHint() const
{
    const QMarginsF pad = padding();
    // The title is measured in full but counts for no more than longestTitle times the scale, so a
    // very long name does not widen the tab without end.
    const double content =
        mField ? renameWidth * ws() + 2 * renamePadding
               : std::min(mTitleMeasures.advance(displayTitle(mSpec), titleFont()), longestTitle * ws());
    return {int(std::ceil(pad.left() + content + trailingWidth() + pad.right())),
            int(std::ceil(pad.top() + contentHeight() + pad.bottom()))};
}

QSize TabStripTab::minimumSizeHint() const
{
    // A tab being renamed offers no width to give up, so the strip shrinks the other spot tabs
    // first.
    if (mField)
        return sizeHint();
    // A title that does not fit is cut to an ellipsis.
    const QMarginsF pad = padding();
    const double ellipsis = QFontMetricsF(titleFont()).horizontalAdvance(QChar(0x2026));
    return {int(std::ceil(pad.left() + ellipsis + trailingWidth() + pad.right())), sizeHint().height()};
}

void TabStripTab::commit()
{
    if (!mField || !mActions.onCommitRename)
        return;
    // Copied before the callback runs, since the callback may lead to a new Spec that drops the
    // field.
    const QString draft = mField->editor()->text();
    // True means the name was taken and the renaming ends. On false the field stays open with its
    // text and turns red until the next edit.
    if (mActions.onCommitRename(draft)) {
        if (mActions.onEndRename)
            mActions.onEndRename();
    } else {
        setRefused(true);
    }
}

void TabStripTab::setRefused(bool refused)
{
    mRefused = refused;
    // The field may be gone by now if the callback closed it, hence the test.
    if (mField)
        mField->update();
}

void TabStripTab::resizeEvent(QResizeEvent*)
{
    place();
}

void TabStripTab::paintEvent(QPaintEvent*)
{
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (mSpec.isActive)
        painter.fillPath(topRounded(QRectF(rect()), cornerRadius()), Palette::windowBackground.resolve(appearance));
    // The active background is painted first, as it belongs behind the field too; the title is
    // left out because the field shows the name.
    if (mField)
        return;
    painter.setFont(titleFont());
    painter.setPen(textColor(mSpec).resolve(appearance));
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     shownTitle());
}

void TabStripTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Starts a click that only the release completes. The base class is not called for the left
    // button, so the event stays accepted and the release comes to this tab.
    mPressed = true;
    mSwallowRelease = false;
}

void TabStripTab::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (!mActions.onBeginRename) {
        // Without renaming the second click is one more single click.
        mPressed = true;
        // Qt sends a double click in place of the second press, so without this mark the second
        // release would not count as a click.
        return;
    }
    // The first release of the double click has already selected the tab. The second one must not,
    // as it would act on a tab whose renaming has just begun.
    mPressed = false;
    mSwallowRelease = true;
    if (!mSpec.isRenaming)
        mActions.onBeginRename();
}

void TabStripTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Worked out before the two flags are cleared. Letting go outside the tab cancels the click,
    // and clearing the flags on every left release leaves nothing over for the next press.
    const bool click = mPressed && !mSwallowRelease && rect().contains(event->position().toPoint());
    mPressed = false;
    mSwallowRelease = false;
    if (!click)
        return;
    // A click on the tab beside its open field does not select it again.
    if (mActions.onBeginRename && mSpec.isRenaming)
        return;
    if (mActions.onSelect)
        mActions.onSelect();
}

} // namespace corvane
