#include "Corvane/components/poker/NextCardLegend.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const TypeStyle& legendStyle()
{
    return TypeStyle::caption;
}

QAccessibleInterface* nextCardLegendAccessible(const QString&, QObject* object)
{
    auto* legend = qobject_cast<NextCardLegend*>(object);
    return legend ? new QAccessibleWidget(legend, QAccessible::StaticText) : nullptr;
}

} // namespace

NextCardLegend::NextCardLegend(QString worse, QString better, std::optional<QString> same, const Theme& theme,
                               QWidget* parent)
    : QWidget(parent), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(nextCardLegendAccessible);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { update(); });
    setCounts(std::move(worse), std::move(better), std::move(same));
}

void NextCardLegend::setCounts(QString worse, QString better, std::optional<QString> same)
{
    mWorse = std::move(worse);
    mBetter = std::move(better);
    mSame = std::move(same);
    setAccessibleName(texts().join(u", "_s));
    updateGeometry();
    update();
}

QStringList NextCardLegend::texts() const
{
    QStringList shown{mWorse, mBetter};
    if (mSame)
        shown << *mSame;
    return shown;
}

QSize NextCardLegend::sizeHint() const
{
    const double ws = mEnv.ws();
    const QFontMetricsF metrics(legendStyle().font(ws));
    const QStringList shown = texts();
    double width = gap * ws * double(shown.size() - 1);
    for (const QString& text : shown)
        width += metrics.horizontalAdvance(text);
    return {int(std::ceil(width)),
            int(std::ceil(legendStyle().lineHeight * legendStyle().effectiveScale(ws)))};
}

void NextCardLegend::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    QPainter painter(this);
    painter.setFont(legendStyle().font(ws));
    painter.setPen(Palette::textSecondary.resolve(mEnv.appearance()));
    const QFontMetricsF metrics(painter.font());
    double x = 0;
    for (const QString& text : texts()) {
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width + gap * ws;
    }
}

} // namespace corvane
