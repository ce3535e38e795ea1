/*
 * Paints a lifted surface behind each visible settings card below this widget, at any depth. The
 * cards are looked up afresh at each paint, while the event filter that watch installs asks for a
 * repaint when a watched widget moves, resizes, shows or hides. A parent paints before its
 * children, so the surfaces end up under the cards' rows.
 */
#include "Corvane/views/settings/SettingsPaneColumn.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/SettingsCard.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

SettingsPaneColumn::SettingsPaneColumn(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SettingsPaneColumn::watch(QWidget* piece)
{
    piece->installEventFilter(this);
    // The filter goes on the cards the piece holds at this moment; a card put into it later is not
    // watched. The piece is watched as well, because moving it shifts its cards without a move
    // event of their own.
    for (SettingsCard* card : piece->findChildren<SettingsCard*>())
        card->installEventFilter(this);
}

bool SettingsPaneColumn::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: update(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPaneColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    for (SettingsCard* card : findChildren<SettingsCard*>()) {
        // Visibility is judged relative to the column, so a card inside a hidden section gets no
        // surface.
        if (!card->isVisibleTo(this))
            continue;
        QPainterPath shape = SettingsCard::shape(QSizeF(card->size()));
        // The outline starts at the card's own origin, and mapTo carries it through the widgets
        // between card and column.
        shape.translate(card->mapTo(this, QPoint(0, 0)));
        LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), Shadow::card(), appearance);
    }
}

} // namespace corvane
