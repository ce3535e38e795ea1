/*
 * Lays out and paints the row of Home, the spot tabs and the "＋" without a QLayout. items() fixes
 * the left-to-right order, itemRects() works out fractional rectangles from the items' size hints
 * and the strip's width, and place() rounds them and moves the widgets. That pass runs again after
 * a resize, a scale change, a new list of tabs or a layout request from a child. The tabs are kept
 * as plain pointers, so a caller takes a tab out through setSpotTabs() before deleting it.
 */
#include "Corvane/components/design/TabStrip.h"

#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TabStripTab.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

// The "＋" after the tabs: the full-width plus in the body text, tertiary, without a bezel.
class TabStrip::NewSpotButton : public QAbstractButton {
public:
    NewSpotButton(const TabStrip& strip, const ControlEnvironment& env, QWidget* parent)
        : QAbstractButton(parent), mStrip(strip), mEnv(env)
    {
        // Painting uses label(), so text() stays the full-width plus even where the plain one is
        // drawn.
        setText(u"\uFF0B"_s);
        setFocusPolicy(Qt::TabFocus);
        setPlainToolTip(*this, newSpotHelp());
        setAccessibleName(newSpotHelp());
    }

    QFont labelFont() const { return TypeStyle::body.font(mStrip.ws()); }

    // The full-width plus, or the plain one on a system without a font that has it.
    QString label() const
    {
        static const QString fullWidth = u"\uFF0B"_s;
        // Tested once, on the first call, with the font at the scale of that moment, and kept for
        // the rest of the run. sizeHint() and paintEvent() both go through label(), so the width
        // measured is that of the character drawn.
        static const bool drawable = TypeStyle::undrawnCharacters(labelFont(), fullWidth).isEmpty();
        return drawable ? fullWidth : u"+"_s;
    }

    QSize sizeHint() const override
    {
        const double ws = mStrip.ws();
        const double advance = QFontMetricsF(labelFont()).horizontalAdvance(label());
        const double line = TypeStyle::body.lineHeight * TypeStyle::body.effectiveScale(ws);
        return {int(std::ceil(8 * ws + advance + 8 * ws)), int(std::ceil(5 * ws + line + 5 * ws))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        painter.setFont(labelFont());
        painter.setPen(Palette::textTertiary.resolve(mEnv.appearance()));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label());
    }

private:
    const TabStrip& mStrip;
    const ControlEnvironment& mEnv;
};

TabStrip::TabStrip(bool isHomeActive, std::function<void()> onHome, std::function<void()> onNewSpot, const Theme& theme,
                   QWidget* parent)
    : QWidget(parent), mEnv(this, theme)
{
    QAccessible::installFactory(accessibleThrough<TabStrip, QAccessibleWidget, QAccessible::PageTabList>);
    setAccessibleName(u"Tabs"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // It fills all of itself: nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mHome = new TabStripTab({TabStripTab::Kind::home, u"Home"_s, isHomeActive, false, false},
                            {std::move(onHome), {}, {}, {}, {}}, theme, this);
    mNewSpot = new NewSpotButton(*this, mEnv, this);
    // The action is moved into the connection and may be empty; calling an empty std::function
    // would throw, hence the test.
    connect(mNewSpot, &QAbstractButton::clicked, this, [onNewSpot = std::move(onNewSpot)] {
        if (onNewSpot)
            onNewSpot();
    });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        updateGeometry();
        place();
    });
}

bool TabStrip::isHomeActive() const
{
    return mHome->spec().isActive;
}

void TabStrip::setHomeActive(bool isHomeActive)
{
    // Changes one field of a copy, so the tab's other values survive; setSpec() does nothing when
    // the result equals what the tab has.
    TabStripTab::Spec spec = mHome->spec();
    spec.isActive = isHomeActive;
    mHome->setSpec(spec);
}

void TabStrip::setSpotTabs(const QList<TabStripTab*>& tabs)
{
    // Runs before mSpotTabs is overwritten, since the old list is the only record of which tabs to
    // hide. A tab left out keeps the strip as its parent.
    for (TabStripTab* tab : mSpotTabs)
        if (!tabs.contains(tab))
            tab->hide();
    mSpotTabs = tabs;
    for (TabStripTab* tab : mSpotTabs) {
        if (tab->parentWidget() != this)
            tab->setParent(this);
        // Needed after setParent(), which hides a widget, and for a tab that an earlier call had
        // hidden.
        tab->show();
    }
    // Tabs just added as children lie above older siblings; this puts the "＋" back on top of them.
    mNewSpot->raise();
    updateGeometry();
    place();
}

QString TabStrip::newSpotHelp()
{
    const std::optional<KeyboardShortcut> shortcut = FileMenu::shortcut(FileMenu::Item::newSpotInNewTab);
    if (!shortcut)
        return u"New spot tab"_s;
    return u"New spot tab (%1)"_s.arg(displayText(*shortcut));
}

QMarginsF TabStrip::padding() const
{
    return {12 * ws(), 6 * ws(), 12 * ws(), 0};
}

QList<QWidget*> TabStrip::items() const
{
    QList<QWidget*> all{mHome};
    for (TabStripTab* tab : mSpotTabs)
        all.append(tab);
    all.append(mNewSpot);
    return all;
}

double TabStrip::rowHeight() const
{
    double height = 0;
    for (const QWidget* item : items())
        height = std::max(height, double(item->sizeHint().height()));
    return height;
}

std::vector<QRectF> TabStrip::itemRects() const
{
    const QMarginsF pad = padding();
    const QList<QWidget*> all = items();
    std::vector<double> widths;
    double total = 0;
    double give = 0; // how much the spot tabs can give up together
    for (const QWidget* item : all) {
        widths.push_back(item->sizeHint().width());
        total += widths.back();
        if (item != mHome && item != mNewSpot)
            give += std::max(0, item->sizeHint().width() - item->minimumSizeHint().width());
    }
    // There is one gap fewer than there are items. Home and the "＋" are in the list even without
    // spot tabs, so the count is at least 2.
    total += spacing() * double(all.size() - 1);
    const double room = width() - pad.left() - pad.right();
    // Too narrow: every spot tab gives up the same share of what it can give.
    const double share = total > room && give > 0 ? std::min(1.0, (total - room) / give) : 0;
    // Narrower still than every spot tab's least width: they give up the rest in equal parts, so
    // no tab and not the "＋" lies past the strip's end, out of reach.
    const qsizetype spotCount = mSpotTabs.size();
    // Example with two spot tabs, 100 and 80 wide, that can shrink to 40 each, so give is 60 + 40
    // = 100. When the row is 50 too wide, share is 0.5, squeeze is 0 and the widths become 70 and
    // 60. When it is 120 too wide, share is capped at 1, squeeze is (120 - 100) / 2 = 10 and both
    // end at 30.
    const double squeeze = spotCount > 0 && total - give > room ? (total - give - room) / double(spotCount) : 0;

    std::vector<QRectF> rects;
    const double row = rowHeight();
    double x = pad.left();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QWidget* item = all[i];
        double w = widths[std::size_t(i)];
        if (item != mHome && item != mNewSpot)
            w = std::max(0.0,
                         w - share * std::max(0, item->sizeHint().width() - item->minimumSizeHint().width()) - squeeze);
        const double h = item->sizeHint().height();
        rects.emplace_back(x, pad.top() + (row - h) / 2, w, h);
        x += w + spacing();
    }
    return rects;
}

void TabStrip::place()
{
    const QList<QWidget*> all = items();
    const std::vector<QRectF> rects = itemRects();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRectF& r = rects[std::size_t(i)];
        // Whole pixels from the rounded edges, so neighbours never overlap or leave a seam.
        const int left = int(std::lround(r.left()));
        // The width comes from the two rounded edges, not from rounding the width: a tab from 12.4
        // to 62.7 gets 12 to 63, which is 51 wide, though its own width of 50.3 would round to 50.
        const int right = int(std::lround(r.right()));
        const int top = int(std::lround(r.top()));
        const int bottom = int(std::lround(r.bottom()));
        all[i]->setGeometry(left, top, right - left, bottom - top);
    }
}

QSize TabStrip::sizeHint() const
{
    const QMarginsF pad = padding();
    double width = pad.left() + pad.right();
    const QList<QWidget*> all = items();
    for (const QWidget* item : all)
        width += item->sizeHint().width();
    width += spacing() * double(all.size() - 1);
    return {int(std::ceil(width)), int(std::ceil(pad.top() + rowHeight() + pad.bottom()))};
}

QSize TabStrip::minimumSizeHint() const
{
    // Home and the "＋" count in full because itemRects() never shrinks them; only the spot tabs
    // enter with their least width.
    const QMarginsF pad = padding();
    double width = pad.left() + pad.right();
    const QList<QWidget*> all = items();
    for (const QWidget* item : all)
        width += item == mHome || item == mNewSpot ? item->sizeHint().width() : item->minimumSizeHint().width();
    width += spacing() * double(all.size() - 1);
    return {int(std::ceil(width)), sizeHint().height()};
}

bool TabStrip::event(QEvent* event)
{
    // A tab's size changed (a rename field opened, a title got longer).
    if (event->type() == QEvent::LayoutRequest) {
        // With no layout installed, a child's updateGeometry() reaches the strip as this event.
        // place() only sets geometry and asks for no new layout, so handling it does not set off
        // another round.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void TabStrip::resizeEvent(QResizeEvent*)
{
    place();
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::canvas.resolve(mEnv.appearance()));
}

} // namespace corvane
