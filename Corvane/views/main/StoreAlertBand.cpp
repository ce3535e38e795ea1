/*
 * Measures and paints the alert rows directly, without child widgets. rowRects() is the one source
 * of geometry: heightForWidth() reads the last row from it and paintEvent() draws into its
 * rectangles. It measures the model's current alerts on each call, so no row data is cached here,
 * and alertsChanged leads through sync() to a new visibility, layout and repaint.
 */
#include "Corvane/views/main/StoreAlertBand.h"

#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/StoreBandModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr double cornerRadius = 8;
constexpr int symbolGap = 8;
constexpr int wrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

StoreAlertBand::StoreAlertBand(const StoreBandModel& model, const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(model), mTheme(theme)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&model, &StoreBandModel::alertsChanged, this, &StoreAlertBand::sync);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    sync();
}

int StoreAlertBand::textWidth(int rowWidth) const
{
    // Example: a band 480 wide has rows of 456, and 456 - 20 - 14 - 8 leaves 414 for the text. At
    // least 1, so a very narrow band still gives a positive wrap width.
    return std::max(1, rowWidth - 2 * rowPadding - symbolSize - symbolGap);
}

std::vector<QRect> StoreAlertBand::rowRects(int width) const
{
    const QFontMetricsF metrics(TypeStyle::body.font());
    const int rowWidth = std::max(1, width - 2 * margin);
    std::vector<QRect> rects;
    int y = margin;
    for (const StoreAlert& alert : mModel.alerts()) {
        // The height of 1e6 is just room to grow; the wrapped text's bounding height decides the
        // row.
        const QRectF text = metrics.boundingRect(QRectF(0, 0, textWidth(rowWidth), 1e6), wrapFlags,
                                                 toQString(alert.message));
        const int height = static_cast<int>(std::ceil(std::max<double>(text.height(), symbolSize))) + 2 * rowPadding;
        rects.emplace_back(margin, y, rowWidth, height);
        y += height + rowSpacing;
    }
    return rects;
}

int StoreAlertBand::heightForWidth(int width) const
{
    const std::vector<QRect> rects = rowRects(width);
    // QRect::bottom() is top + height - 1, hence the + 1. A single row 38 high starts at 12, has
    // its bottom at 49 and gives a band height of 62.
    return rects.empty() ? 0 : rects.back().bottom() + 1 + margin;
}

QSize StoreAlertBand::sizeHint() const
{
    const int width = std::max(this->width(), 480);
    return {width, heightForWidth(width)};
}

void StoreAlertBand::sync()
{
    setVisible(!mModel.alerts().empty());
    updateGeometry();
    update();
}

void StoreAlertBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    painter.setFont(TypeStyle::body.font());
    const std::vector<QRect> rects = rowRects(width());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const StoreAlert& alert = mModel.alerts()[i];
        const bool isError = alert.tier == StoreStartup::AlertTier::error;
        const QRectF row = rects[i];
        QPainterPath shape;
        // Half a pixel in, so that the 1-wide border falls on whole pixels.
        shape.addRoundedRect(row.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        const QRectF symbol(row.left() + rowPadding, row.top() + rowPadding + 2, symbolSize, symbolSize);
        Banner::paintTone(painter, shape, isError ? Banner::Tone::risk : Banner::Tone::info, symbol, mTheme);
        painter.setPen(QPen(Palette::border.resolve(appearance), 1));
        painter.drawPath(shape);
        // Same width, font and flags as rowRects() measured with; if they differed, the text could
        // wrap onto more lines than the row has room for.
        const QRectF text(symbol.right() + symbolGap, row.top() + rowPadding, textWidth(rects[i].width()),
                          row.height() - 2 * rowPadding);
        painter.setPen(Palette::textPrimary.resolve(appearance));
        painter.drawText(text, wrapFlags, toQString(alert.message));
    }
}

} // namespace corvane
