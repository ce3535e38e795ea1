#include "Corvane/views/main/ContentView.h"

#include "Corvane/components/design/BrandMarks.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/main/StoreAlertBand.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace {

constexpr double brandMarkSize = 22;
constexpr double brandFontSize = 15;
constexpr int headerInset = 16;

// The header strip: the brand lockup at the left, a divider along the bottom.
class HeaderBar final : public QWidget {
public:
    HeaderBar(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        setFixedHeight(ContentView::headerHeight);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(headerInset, 0, headerInset, 0);
        layout->addWidget(new CorvaneBrandMark(brandMarkSize, brandFontSize, theme, this), 0, Qt::AlignVCenter);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const Appearance appearance = mTheme.appearance();
        painter.fillRect(rect(), Palette::surface.resolve(appearance));
        painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::divider.resolve(appearance));
    }

private:
    const Theme& mTheme;
};

} // namespace

ContentView::ContentView(const StoreBandModel& band, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mHeader = new HeaderBar(theme, this);
    mBand = new StoreAlertBand(band, theme, this);
    mPage = new QWidget(this);
    layout->addWidget(mHeader);
    layout->addWidget(mBand);
    layout->addWidget(mPage, 1);
    connect(&theme, &Theme::appearanceChanged, this, [this] {
        update();
        mHeader->update();
    });
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (mShown)
        return;
    mShown = true;
    emit firstShown();
}

void ContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground.resolve(mTheme.appearance()));
    if (mPainted)
        return;
    mPainted = true;
    emit firstPainted();
}

} // namespace corvane
