/*
 * Paints a gear button with an optional dot and toggles a popover anchored to it. follow() asks
 * the subclass whether the gear shows and whether the spot differs, then updates label, visibility
 * and dot; it runs when the session's shown analysis or overrides change, or when the analyzer's
 * board does. The constructor makes the connections but never calls follow(), because the
 * subclass's overrides cannot be reached yet. A subclass therefore makes the first call at the end
 * of its own constructor, as SpotPreflopGear does.
 */
#include "Corvane/views/analysis/SpotOverrideGear.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/spots/SpotSession.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

SpotOverrideGear::SpotOverrideGear(QString label, SettingsPane pane, SpotSession& session,
                                   std::function<void()> openSettings, const Theme& theme, QWidget* parent)
    : SymbolButton({Symbol::gearshape,
                    Palette::textTertiary,
                    [](double ws) { return SymbolButton::side(TypeStyle::caption, ws); },
                    {}},
                   theme, parent),
      mLabel(std::move(label)), mPane(pane), mOpenSettings(std::move(openSettings)), mSession(&session), mTheme(theme)
{
    mAnchor = inWindowPopover(this, mLabel, theme, [this] { return makePopup(); });
    mAnchor->setOnEscape({});
    connect(this, &QAbstractButton::clicked, this, [this] { setPopupShown(!isPopupShown()); });
    connect(&session, &SpotSession::analysisShownChanged, this, &SpotOverrideGear::follow);
    connect(&session, &SpotSession::analysisOverridesChanged, this, &SpotOverrideGear::follow);
    if (session.analyzer())
        mBoardWatch = session.analyzer()->boardChanged.connect([this] { follow(); });
}

SpotOverrideGear::~SpotOverrideGear()
{
    // This is no Qt connection, so QObject's destructor does not end it, and its callback captures
    // this.
    mBoardWatch.disconnect();
}

std::function<void()> SpotOverrideGear::openSettingsAction() const
{
    // Pane and callback are copied, so the action itself holds no reference to the gear.
    return [pane = mPane, open = mOpenSettings] {
        SettingsPaneRequests::shared().request(pane);
        if (open)
            open();
    };
}

QRectF SpotOverrideGear::dotRect() const
{
    const QRectF symbol = symbolRect();
    const double side = dotSide * ws();
    // At scale 1, a symbol with right edge 20 and top 5 puts the 6 by 6 dot at x 20, y 0.
    return {symbol.right() - side / 2 + 3 * ws(), symbol.top() - side / 2 - 2 * ws(), side, side};
}

// The dot reaches half its side and 3 beyond the symbol's trailing edge, and half its side and
// 2 above its top.
double SpotOverrideGear::dotRoomRight() const
{
    return (dotSide / 2 + 3) * ws();
}

double SpotOverrideGear::dotRoomTop() const
{
    return (dotSide / 2 + 2) * ws();
}

QRectF SpotOverrideGear::symbolRect() const
{
    const double side = look().side(ws());
    // With width 30, side 14 and scale 1, left is (30 - 6 - 14) / 2 = 5, which leaves 11 on the
    // right for the dot's 6.
    return {(width() - dotRoomRight() - side) / 2, (height() - side) / 2, side, side};
}

// The symbol stays centred in height, so it lines up with the symbols beside it, with the dot's
// room above it and as much below; the room beside it is on the trailing side only.
QSize SpotOverrideGear::sizeHint() const
{
    const QSizeF frame = frameSize();
    return {int(std::ceil(frame.width() + dotRoomRight())), int(std::ceil(frame.height() + 2 * dotRoomTop()))};
}

bool SpotOverrideGear::isPopupShown() const
{
    return mAnchor->isPresented();
}

void SpotOverrideGear::setPopupShown(bool shown)
{
    mAnchor->setPresented(shown);
}

void SpotOverrideGear::follow()
{
    if (!mSession)
        return;
    setHelp(mLabel, differs() ? mLabel + u", differs from Settings"_s : mLabel);
    const bool shown = showsOnBoard();
    if (!shown && isPopupShown())
        setPopupShown(false);
    // Showing a widget without a parent would open it as a window of its own, so until there is
    // one only hiding is applied.
    if (!shown || parentWidget())
        setVisible(shown);
    update();
}

void SpotOverrideGear::paintEvent(QPaintEvent* event)
{
    SymbolButton::paintEvent(event);
    if (!mSession || !differs())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent.resolve(mTheme.appearance()));
    painter.drawEllipse(dotRect());
}

} // namespace corvane
