#include "Corvane/views/main/HandSheetStandIns.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/spots/SpotSession.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QLabel* standInLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

HandTableOverlay::HandTableOverlay(SpotSession& session, std::function<void()> onClose, const Theme& theme,
                                   QWidget* parent)
    : QWidget(parent), mSession(&session), mTheme(theme)
{
    setAccessibleName(u"Hand Table"_s);
    mCard = new QWidget(this);
    mCard->setAutoFillBackground(true);
    QPalette palette = mCard->palette();
    palette.setColor(QPalette::Window, Palette::surface.resolve(theme.appearance()));
    palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(theme.appearance()));
    mCard->setPalette(palette);
    auto* layout = new QVBoxLayout(mCard);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(standInLabel(session.displayName(), mCard));
    layout->addStretch(1);
    auto* close = new QPushButton(u"Close"_s, mCard);
    close->setAccessibleName(u"Close"_s);
    connect(close, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    layout->addWidget(close, 0, Qt::AlignRight);
    mClose = close;
}

void HandTableOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::scrim.resolve(mTheme.appearance()));
}

void HandTableOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centred, leaving a margin round the table.
    const QSize size(std::min(width() - 80, 900), std::min(height() - 80, 560));
    mCard->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

} // namespace corvane
