/*
 * A dashed box with a symbol and two lines of text that accepts dropped files. The drag handlers
 * accept only data in which a file is found, and the drop itself is passed to the shared handler
 * with the import route. applyScale() sets all sizes, fonts and colours, once at construction and
 * again whenever scale or appearance changes; the border is drawn from the current values at each
 * paint.
 */
#include "Corvane/views/home/HomeDropZone.h"

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/home/HomeFittedName.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

HomeDropZone::HomeDropZone(DropRoute importFiles, const Theme& theme, QWidget* parent)
    : QWidget(parent), mImportFiles(std::move(importFiles)), mEnv(this, theme)
{
    // Without this Qt delivers no drag events to the widget at all.
    setAcceptDrops(true);
    setAccessibleName(u"Drop hand histories here"_s);
    mSymbol = new QLabel(this);
    mTitle = new HomeFittedName(u"Drop hand histories here"_s, this);
    mSubtitle = new HomeFittedName(u"GG Poker · .txt or a folder"_s, this);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(mTitle);
    lines->addWidget(mSubtitle);
    auto* row = new QHBoxLayout(this);
    row->addWidget(mSymbol, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeDropZone::applyScale);
    connect(&theme, &Theme::appearanceChanged, this, &HomeDropZone::applyScale);
    applyScale();
}

void HomeDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter event left unaccepted means Qt sends no moves and no drop for that drag.
    if (firstFileURLProvider(*event->mimeData()))
        event->acceptProposedAction();
}

void HomeDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    if (firstFileURLProvider(*event->mimeData()))
        event->acceptProposedAction();
}

void HomeDropZone::dropEvent(QDropEvent* event)
{
    if (handleDroppedItem(*event->mimeData(), mImportFiles))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HomeDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(Palette::textTertiary.resolve(mEnv.appearance()), 1);
    // Dash lengths count in pen widths; with a pen 1 wide that is 3 on and 3 off.
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    // The line is centred on its path, so the path is inset by half a pixel to keep the stroke
    // inside the widget. The radius shrinks by the same half: at scale 1 it is 7.5, which leaves
    // the outer edge at 8.
    const double radius = 8 * mEnv.ws() - 0.5;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void HomeDropZone::applyScale()
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    // Both casts rely on the constructor's order: the row is the widget's layout, with the symbol
    // as item 0 and the column of lines as item 1.
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(qRound(12 * ws), qRound(10 * ws), qRound(12 * ws), qRound(10 * ws));
    row->setSpacing(qRound(10 * ws));
    static_cast<QVBoxLayout*>(row->itemAt(1)->layout())->setSpacing(qRound(ws));

    // The symbol stands in the 15-point heading's line.
    const int side = qRound(TypeStyle::heading.lineHeightAt(ws));
    const double glyph = TypeStyle::heading.pixelSize(ws);
    // The pixmap is sized in device pixels and then told its ratio, so the painting below works in
    // logical units. A side of 20 at ratio 2 gives 40 by 40 pixels.
    QPixmap symbol(QSize(side, side) * devicePixelRatioF());
    symbol.setDevicePixelRatio(devicePixelRatioF());
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    // The glyph is centred in the square: with a side of 20 and a glyph of 15, it starts at 2.5.
    paintSymbol(painter, Symbol::trayAndArrowUp, QRectF((side - glyph) / 2, (side - glyph) / 2, glyph, glyph),
                Palette::accent.resolve(appearance));
    // The painter must release the pixmap before the label takes it.
    painter.end();
    mSymbol->setPixmap(symbol);
    mSymbol->setFixedSize(side, side);

    mTitle->setFont(TypeStyle::control.font(ws, QFont::Medium));
    mSubtitle->setFont(TypeStyle::caption.font(ws));
    QPalette title = mTitle->palette();
    title.setColor(QPalette::WindowText, Palette::textPrimary.resolve(appearance));
    mTitle->setPalette(title);
    QPalette subtitle = mSubtitle->palette();
    subtitle.setColor(QPalette::WindowText, Palette::textSecondary.resolve(appearance));
    mSubtitle->setPalette(subtitle);
    // New margins and fonts change the size hint, and the border needs a repaint even if the size
    // stays.
    updateGeometry();
    update();
}

} // namespace corvane
