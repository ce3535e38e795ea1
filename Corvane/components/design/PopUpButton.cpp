/*
 * Runs a button that opens a menu, in two forms decided by mChoosing: with it the menu lists
 * titles to choose from, without it mFillMenu supplies commands. spec() merges the options and the
 * current choice into one description, which apply, refresh, painting and the accessible object
 * read. A left press, the keys and screen-reader actions lead to showMenu, which refills the menu
 * at each opening; picking an item calls pick and then refresh. nameWidth and bezelRect place the
 * bezel alike for painting, hit testing, the focus ring and the menu.
 */
#include "Corvane/components/design/PopUpButton.h"

#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Unlike the gaps below, the dot's diameter does not follow the workspace scale.
constexpr double dotSize = 8;

// The gap between a choice pop-up's name and its bezel, and between a dot and its title.
double nameGap(double ws)
{
    return 6 * ws;
}
double dotGap(double ws)
{
    return 5 * ws;
}

// A choice pop-up reads as a combo box whose value is its current choice, a commands pop-up
// as a menu button; pressing either opens its menu, as a click does.
class PopUpAccessible : public ButtonAccessible {
public:
    explicit PopUpAccessible(PopUpButton* button)
        : ButtonAccessible(button, button->spec().kind == PopUpButton::Kind::choice ? QAccessible::ComboBox
                                                                                    : QAccessible::ButtonMenu)
    {
    }

    QString text(QAccessible::Text text) const override
    {
        // A commands pop-up answers with an empty value here and does not fall back to the base
        // class.
        if (text == QAccessible::Value)
            return popUp()->spec().kind == PopUpButton::Kind::choice ? popUp()->spec().title : QString();
        return ButtonAccessible::text(text);
    }
    QStringList actionNames() const override
    {
        QStringList names = ButtonAccessible::actionNames();
        // The menu action goes second, after the base class's first name; inserting at 1 needs
        // that list to hold at least one name.
        if (widget()->isEnabled())
            names.insert(1, showMenuAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        // Both actions open the menu directly, without a click; on a disabled button they go to
        // the base class instead.
        if ((action == pressAction() || action == showMenuAction()) && widget()->isEnabled())
            popUp()->showMenu();
        else
            ButtonAccessible::doAction(action);
    }

private:
    // The cast holds because the constructor takes nothing but a PopUpButton.
    PopUpButton* popUp() const { return static_cast<PopUpButton*>(widget()); }
};

} // namespace

PopUpButton::PopUpButton(std::function<void(QMenu&)> fillMenu, Options options, const Theme& theme, QWidget* parent)
    : PopUpButton(std::nullopt, std::move(fillMenu), std::move(options), theme, parent)
{
}

PopUpButton::PopUpButton(std::optional<Choosing> choosing, std::function<void(QMenu&)> fillMenu, Options options,
                         const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mChoosing(std::move(choosing)), mFillMenu(std::move(fillMenu)),
      mOptions(std::move(options)), mEnv(this, theme)
{
    // Runs for every button, but Qt does not add a factory that is already installed.
    QAccessible::installFactory(accessibleThrough<PopUpButton, PopUpAccessible>);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The ring depends on both signals: focus decides whether it shows, and the scale sets its
    // margins and radius.
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &PopUpButton::updateRing);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &PopUpButton::updateRing);
    apply();
}

PopUpButton::Spec PopUpButton::spec() const
{
    Spec spec;
    spec.name = mOptions.name;
    spec.size = mOptions.size;
    spec.isEnabled = mOptions.isEnabled;
    spec.whyDisabled = mOptions.whyDisabled;
    spec.help = mOptions.help;
    // A commands pop-up carries its name inside the bezel as the title, so showing the name beside
    // it would repeat it. Items, dots and chosen keep their defaults.
    if (!mChoosing) {
        spec.kind = Kind::commands;
        spec.title = mOptions.name;
        spec.showsName = false;
        return spec;
    }
    spec.kind = Kind::choice;
    spec.showsName = mOptions.showsName;
    for (const QString& title : mChoosing->titles)
        spec.items.append(title);
    spec.dots = mChoosing->dots;
    spec.chosen = mChoosing->chosen();
    // The index is used without a range check, so chosen() must return nothing or an index within
    // titles. With nothing chosen the title keeps its default.
    if (spec.chosen)
        spec.title = mChoosing->titles[std::size_t(*spec.chosen)];
    return spec;
}

void PopUpButton::setOptions(Options options)
{
    mOptions = std::move(options);
    apply();
}

// Pushes the whole spec to the widget, at construction and whenever the options are replaced. The
// ring is updated too, since the size and name in the options move the bezel it surrounds.
void PopUpButton::apply()
{
    const Spec now = spec();
    setText(now.title);
    setAccessibleName(now.name);
    mEnv.setSwitch(now.isEnabled, now.whyDisabled, now.help);
    updateGeometry();
    update();
    updateRing();
}

// The lighter counterpart of apply for after a pick: the title follows the choice, while the
// accessible name, switch state and ring come from the options and stay as they are.
void PopUpButton::refresh()
{
    setText(spec().title);
    updateGeometry();
    update();
}

QIcon PopUpButton::dotIcon(const NamedColor& color, Appearance appearance)
{
    // Drawn at twice the resolution inside a menu icon's square, the disc 8 across.
    constexpr double ratio = 2;
    constexpr double square = 16;
    // The pixmap is 32 device pixels a side, but once the ratio is set the painter works in
    // coordinates from 0 to 16.
    QPixmap pixmap(int(square * ratio), int(square * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.resolve(appearance));
    // Leaves 4 on each side, so the disc spans 4 to 12.
    const double offset = (square - dotSize) / 2;
    painter.drawEllipse(QRectF(offset, offset, dotSize, dotSize));
    painter.end();
    return QIcon(pixmap);
}

double PopUpButton::nameWidth() const
{
    // Zero stands for no name beside the bezel, and paintEvent tests for it. Otherwise the result
    // includes the gap, so it is also the bezel's left edge.
    if (!mChoosing || !mOptions.showsName)
        return 0;
    // Whole pixels, so the bezel's edges stay crisp.
    return std::ceil(QFontMetricsF(TypeStyle::control.font(ws())).horizontalAdvance(mOptions.name) + nameGap(ws()));
}

double PopUpButton::bezelWidth() const
{
    const ControlMetrics metrics = controlMetrics(mOptions.size, ws());
    const QFontMetricsF font(TypeStyle::control.font(ws()));
    // The last term is a square at the trailing end, as wide as the bezel is high, that holds the
    // arrow.
    if (!mChoosing)
        return metrics.padding + font.horizontalAdvance(mOptions.name) + metrics.height;
    // As wide as its widest item, so picking another does not move its neighbours.
    double widest = 0;
    // One dot anywhere reserves the room for all items, since the item that has it may be picked
    // later.
    const bool anyDot = std::any_of(mChoosing->dots.begin(), mChoosing->dots.end(),
                                    [](const std::optional<NamedColor>& dot) { return dot.has_value(); });
    for (const QString& title : mChoosing->titles)
        widest = std::max(widest, font.horizontalAdvance(title));
    if (anyDot)
        widest += dotSize + dotGap(ws());
    // With padding 8, height 22, a widest title of 60 and a dot at scale 1, this is 8 + 73 + 4 +
    // 22 = 107.
    return metrics.padding + widest + metrics.padding / 2 + metrics.height;
}

QRectF PopUpButton::bezelRect() const
{
    const double height = controlMetrics(mOptions.size, ws()).height;
    const double left = nameWidth();
    // Centres the bezel in a taller widget and runs it to the right edge; a widget narrower than
    // the name gets a width of 0, not a negative one.
    return {left, (this->height() - height) / 2, std::max(0.0, width() - left), height};
}

QSize PopUpButton::sizeHint() const
{
    return {int(std::ceil(nameWidth() + bezelWidth())), int(std::ceil(controlMetrics(mOptions.size, ws()).height))};
}

QSize PopUpButton::minimumSizeHint() const
{
    const ControlMetrics metrics = controlMetrics(mOptions.size, ws());
    // Leaves the title out, so a squeezed button keeps its name and arrow while paintEvent elides
    // the title.
    return {int(std::ceil(nameWidth() + metrics.padding + metrics.height)), int(std::ceil(metrics.height))};
}

bool PopUpButton::hitButton(const QPoint& pos) const
{
    // The name beside the bezel and any space above or below it do not take clicks.
    return bezelRect().contains(pos);
}

void PopUpButton::fillChoices(QMenu& menu)
{
    const std::optional<int> chosen = mChoosing->chosen();
    for (std::size_t i = 0; i < mChoosing->titles.size(); ++i) {
        QAction* action = menu.addAction(menuText(mChoosing->titles[i]));
        // Titles and dots share one index, so dots needs an entry for each title, empty where
        // there is no dot. The icon is painted for the present appearance, and refilling at the
        // next opening picks up a change.
        if (const std::optional<NamedColor>& dot = mChoosing->dots[i])
            action->setIcon(dotIcon(*dot, mEnv.appearance()));
        action->setCheckable(true);
        // An empty chosen compares unequal to every index, so no item is checked.
        action->setChecked(chosen == int(i));
        const int index = int(i);
        connect(action, &QAction::triggered, this, [this, index] {
            // The pick comes first because refresh reads the title through chosen() again.
            mChoosing->pick(index);
            refresh();
        });
    }
}

void PopUpButton::showMenu()
{
    if (!mMenu) {
        // Created at the first opening and then reused; as a child of the button it is deleted
        // with it.
        mMenu = new QMenu(this);
        // popup returns while the menu is still open, so the pressed look has to end on this
        // signal and not after the call.
        connect(mMenu, &QMenu::aboutToHide, this, [this] { setDown(false); });
    }
    // Also deletes the previous opening's actions that the menu owns, and their connections with
    // them.
    mMenu->clear();
    mMenu->setFont(TypeStyle::control.font(ws()));
    const QRectF bezel = bezelRect();
    mMenu->setMinimumWidth(int(bezel.width()));
    QAction* current = nullptr;
    if (mChoosing) {
        fillChoices(*mMenu);
        // Actions stand in the order of titles because the menu was just cleared, so the chosen
        // index finds its action. value gives null for an index out of range, and the menu then
        // opens below the bezel.
        if (const std::optional<int> chosen = mChoosing->chosen())
            current = mMenu->actions().value(*chosen);
    } else if (mFillMenu) {
        mFillMenu(*mMenu);
    }
    setDown(true);
    // A choice menu opens with the current item over the button, a commands menu under it.
    if (current)
        mMenu->popup(mapToGlobal(bezel.topLeft().toPoint()), current);
    else
        mMenu->popup(mapToGlobal(bezel.bottomLeft().toPoint()));
}

void PopUpButton::updateRing()
{
    // Clearing the ring here also removes one left from before the button lost focus or was
    // disabled.
    if (!mEnv.hasKeyboardFocus() || !isEnabled()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    const QRectF bezel = bezelRect();
    // The margins run from the widget's edges to the bezel: a name width of 50 and a bezel 22 high
    // in a widget 30 high give 50, 4, 0 and 4. The right one is 0 because the bezel ends at that
    // edge.
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, controlMetrics(mOptions.size, ws()).radius},
                 QMarginsF(bezel.left(), bezel.top(), 0, height() - bezel.bottom()));
}

void PopUpButton::keyPressEvent(QKeyEvent* event)
{
    // Up and Down are taken here because QAbstractButton would use them to move focus to a
    // neighbouring button. Space opens the menu on the press, without a click.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Up:
    case Qt::Key_Down: showMenu(); return;
    default: QAbstractButton::keyPressEvent(event);
    }
}

void PopUpButton::mousePressEvent(QMouseEvent* event)
{
    // The menu opens on the press, as the platform's pop-ups do.
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
        // The base class does not see this press, so it starts no click of its own, and the
        // pressed look is left to showMenu and the menu's closing.
        event->accept();
        showMenu();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void PopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const ControlMetrics metrics = controlMetrics(mOptions.size, ws());
    const QFont font = TypeStyle::control.font(ws());
    const QFontMetricsF fontMetrics(font);
    painter.setFont(font);
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QRectF bezel = bezelRect();
    if (nameWidth() > 0) {
        painter.setPen(resolvedInk(appearance));
        painter.drawText(QRectF(0, bezel.top(), nameWidth(), bezel.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         mOptions.name);
    }

    const QColor fill = (isDown() ? Palette::surfaceHover : Palette::surface).resolve(appearance);
    paintBezel(painter, bezel, metrics.radius, fill, Palette::border.resolve(appearance));

    // The trailing arrow: in an accent cap for a choice, plain for commands.
    const double capInset = 3 * TypeStyle::control.effectiveScale(ws());
    // A square inset evenly in the trailing end: with a height of 22 and an inset of 3 it is 16 a
    // side and starts 19 from the right edge. The arrow in it is then 9.6 rounded to 10.
    const QRectF cap(bezel.right() - metrics.height + capInset, bezel.top() + capInset, metrics.height - 2 * capInset,
                     metrics.height - 2 * capInset);
    const double arrow = std::round(cap.height() * 0.6);
    const QRectF arrowRect(cap.center().x() - arrow / 2, cap.center().y() - arrow / 2, arrow, arrow);
    if (mChoosing) {
        // Reduced by the inset so the cap's corners run parallel to the bezel's.
        const double radius = std::max(0.0, metrics.radius - capInset);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::accent.resolve(appearance));
        painter.drawRoundedRect(cap, radius, radius);
        paintSymbol(painter, Symbol::chevronDown, arrowRect, Palette::onAccent.resolve(appearance));
    } else {
        paintSymbol(painter, Symbol::chevronDown, arrowRect, Palette::textSecondary.resolve(appearance));
    }

    double left = bezel.left() + metrics.padding;
    const Spec now = spec();
    // Empty for a commands pop-up and when nothing is chosen, so the title then starts right after
    // the padding.
    if (now.chosen) {
        if (const std::optional<NamedColor>& dot = now.dots[std::size_t(*now.chosen)]) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot->resolve(appearance));
            painter.drawEllipse(QRectF(left, bezel.center().y() - dotSize / 2, dotSize, dotSize));
            left += dotSize + dotGap(ws());
        }
    }
    // The text stops one inset short of the cap, and the clamp keeps the width from going negative
    // in a narrow bezel; a longer title is elided to fit.
    const QRectF textRect(left, bezel.top(), std::max(0.0, cap.left() - capInset - left), bezel.height());
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics.elidedText(now.title, Qt::ElideRight, textRect.width()));
}

} // namespace corvane
