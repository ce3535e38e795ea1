/*
 * Lays out a fixed title bar over a scrolling column and paints the canvas colour behind both. The
 * scroll viewport and the column leave their backgrounds unfilled, so that canvas shows through.
 * Pieces sit in the column's layout above a stretch that stays last; addContent and clearContent
 * both rely on it being there.
 */
#include "Corvane/views/settings/SettingsPaneFrame.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/settings/SettingsPaneColumn.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {

SettingsPaneFrame::SettingsPaneFrame(const QString& title, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    mTitleBar = new QWidget(this);
    mTitleBar->setFixedHeight(titleBarHeight);
    auto* bar = new QHBoxLayout(mTitleBar);
    bar->setContentsMargins(inset, 0, inset, 0);
    mTitle = new SettingsText(title, TypeStyle::bodyStrong, Palette::textPrimary, false, theme, mTitleBar);
    bar->addWidget(mTitle, 1, Qt::AlignVCenter);
    layout->addWidget(mTitleBar);

    mScroll = new QScrollArea(this);
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setWidgetResizable(true);
    // The column is resized with the viewport, so content has to fit the width; there is no bar to
    // reach what does not.
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScroll->viewport()->setAutoFillBackground(false);
    mScroll->setFocusPolicy(Qt::NoFocus);
    auto* column = new SettingsPaneColumn(theme, mScroll);
    mColumn = column;
    mPieces = new QVBoxLayout(mColumn);
    mPieces->setContentsMargins(inset, topInset, inset, inset);
    mPieces->setSpacing(sectionSpacing);
    // Takes up the spare height, which keeps a short pane's pieces at the top.
    mPieces->addStretch(1);
    // Installing the widget turns its background fill on, so the fill must be switched off after
    // this call, not before it.
    mScroll->setWidget(mColumn);
    // The scroll area fills what it is given; the canvas shows through instead.
    mColumn->setAutoFillBackground(false);
    layout->addWidget(mScroll, 1);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SettingsPaneFrame::setTitle(const QString& title)
{
    mTitle->setText(title);
}

void SettingsPaneFrame::addContent(QWidget* piece)
{
    // The last index belongs to the stretch, so the piece goes just before it: at 0 in an empty
    // column, at 2 after two pieces.
    mPieces->insertWidget(mPieces->count() - 1, piece);
    piece->show();
    // The cast holds because the constructor gives mColumn a SettingsPaneColumn and nothing
    // reassigns it. The piece's cards must already be inside it, since watch looks them up now.
    static_cast<SettingsPaneColumn*>(mColumn)->watch(piece);
}

void SettingsPaneFrame::clearContent()
{
    // Stops at one item, the stretch, so the column can be filled again.
    while (mPieces->count() > 1) {
        QLayoutItem* item = mPieces->takeAt(0);
        // Taking an item out of the layout leaves its widget a child of the column, so both are
        // deleted, the widget first because it is reached through the item. Pointers to old pieces
        // are invalid from here on.
        delete item->widget();
        delete item;
    }
}

void SettingsPaneFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::canvas.resolve(mTheme.appearance()));
}

} // namespace corvane
