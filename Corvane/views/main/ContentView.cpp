#include "Corvane/views/main/ContentView.h"

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/ShellZoom.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/StoreAlertBand.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace corvane {

namespace {

// A one-pixel rule in the divider colour.
class Divider final : public QWidget {
public:
    Divider(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        setFixedHeight(1);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::divider.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

} // namespace

ContentView::ContentView(Services services, QWidget* parent)
    : QWidget(parent), mTheme(services.theme), mContext(new WorkspaceContext(this))
{
    new ShellZoom(this, mContext);
    mHeader = new HeaderBar(
        HeaderBar::Services{
            .theme = services.theme,
            .label = AppVersionLabel::current(),
            .bus = services.bus,
            .blocks = services.blocks,
            .updates = services.updates,
            .openSettings = std::move(services.openSettings),
            .doubleClickPreference = std::move(services.doubleClickPreference),
        },
        this);
    mBand = new StoreAlertBand(services.band, services.theme, this);
    mTabStripRow = new QWidget(this);
    auto* strip = new QVBoxLayout(mTabStripRow);
    strip->setContentsMargins(0, 0, 0, 0);
    mTabStripRow->hide();
    mDivider = new Divider(services.theme, this);
    mPage = new QWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mHeader);
    layout->addWidget(mBand);
    layout->addWidget(mTabStripRow);
    layout->addWidget(mDivider);
    layout->addWidget(mPage, 1);
    sizeTabStripRow();
    connect(mContext, &WorkspaceContext::scaleChanged, this, &ContentView::sizeTabStripRow);
    connect(&services.theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void ContentView::setTabStrip(QWidget* strip)
{
    mTabStripRow->layout()->addWidget(strip);
    mTabStripRow->show();
}

void ContentView::sizeTabStripRow()
{
    mTabStripRow->setFixedHeight(int(std::lround(tabStripHeight * mContext->scale())));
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
