#include "Corvane/views/home/StartPage.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/RecentSpotsListModel.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/home/RecentSpotDelegate.h"
#include "CorvaneCore/base/Uuid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <utility>

namespace corvane {

namespace {

// Points at scale 1.
constexpr double sideMargin = 32;
constexpr double topMargin = 28;
constexpr double bottomMargin = 24;
constexpr double titleGap = 12;
constexpr double listInset = 4;
constexpr double cardRadius = 10;
constexpr double maximumColumnWidth = 720;

// The surface the list lies on, scroll bar included.
class ListCard final : public QWidget {
public:
    ListCard(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance appearance = mTheme.appearance();
        const double radius = cardRadius * WorkspaceContext::scaleOf(this);
        painter.setPen(QPen(Palette::border.resolve(appearance), 1));
        painter.setBrush(Palette::surface.resolve(appearance));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    const Theme& mTheme;
};

// The list of spots, which opens its current row on Return or Enter.
class SpotListView final : public QListView {
public:
    std::function<void(const QModelIndex&)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (opens && currentIndex().isValid()) {
            onOpen(currentIndex());
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }
};

int scaled(double points, double ws)
{
    return int(std::lround(points * ws));
}

} // namespace

StartPage::StartPage(Services services, QWidget* parent)
    : QWidget(parent), mServices(std::move(services)), mEnv(this, mServices.theme)
{
    mModel = new RecentSpotsListModel(mServices.store, this);

    auto* column = new QWidget(this);
    mTitle = new QLabel(QStringLiteral("Recent"), column);
    mTitle->setTextFormat(Qt::PlainText);

    mCard = new ListCard(mServices.theme, column);
    auto* list = new SpotListView;
    list->setParent(mCard);
    list->onOpen = [this](const QModelIndex& index) { open(index); };
    mList = list;
    mList->setAccessibleName(QStringLiteral("Recent spots"));
    mList->setModel(mModel);
    mDelegate = new RecentSpotDelegate(mServices.theme, *mList);
    mList->setItemDelegate(mDelegate);
    mList->setUniformItemSizes(true);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mList->setFrameShape(QFrame::NoFrame);
    // The card draws the list's background.
    mList->viewport()->setAutoFillBackground(false);
    mList->viewport()->setAttribute(Qt::WA_Hover);
    auto* cardLayout = new QVBoxLayout(mCard);
    cardLayout->addWidget(mList);
    mCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(mList, &QAbstractItemView::doubleClicked, this, &StartPage::open);
    setFocusProxy(mList);

    mEmpty = new QLabel(QStringLiteral("No spots yet."), column);
    mEmpty->setTextFormat(Qt::PlainText);

    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(mTitle);
    columnLayout->addWidget(mCard, 1);
    columnLayout->addWidget(mEmpty);
    columnLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(column);

    connect(mModel, &QAbstractItemModel::modelReset, this, &StartPage::syncEmpty);
    connect(mModel, &QAbstractItemModel::rowsInserted, this, &StartPage::syncEmpty);
    connect(mModel, &QAbstractItemModel::rowsRemoved, this, &StartPage::syncEmpty);
    connect(&mServices.store, &SpotStore::recentsUnreadableChanged, this, &StartPage::syncEmpty);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &StartPage::applyScale);
    connect(&mServices.theme, &Theme::appearanceChanged, this, &StartPage::applyAppearance);
    applyAppearance();
    applyScale();
    syncEmpty();
}

QAbstractItemView* StartPage::spotList() const
{
    return mList;
}

QWidget* StartPage::emptyLine() const
{
    return mEmpty;
}

void StartPage::applyScale()
{
    const double ws = mEnv.ws();
    layout()->setContentsMargins(scaled(sideMargin, ws), scaled(topMargin, ws), scaled(sideMargin, ws),
                                  scaled(bottomMargin, ws));
    QWidget* column = mCard->parentWidget();
    column->setMaximumWidth(scaled(maximumColumnWidth, ws));
    column->layout()->setSpacing(scaled(titleGap, ws));
    mTitle->setFont(TypeStyle::title.font(ws));
    mTitle->setFixedHeight(scaled(TypeStyle::title.lineHeight, ws));
    mEmpty->setFont(TypeStyle::body.font(ws));
    const int inset = scaled(listInset, ws);
    mCard->layout()->setContentsMargins(inset, inset, inset, inset);
    mDelegate->scaleChanged();
    syncEmpty();
}

void StartPage::applyAppearance()
{
    const Appearance appearance = mServices.theme.appearance();
    for (auto [label, color] : {std::pair{mTitle, Palette::textPrimary}, std::pair{mEmpty, Palette::textSecondary}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.resolve(appearance));
        label->setPalette(palette);
    }
    update();
    mCard->update();
}

// The card is only as tall as the rows, so it ends with the last spot. While the spots
// cannot be read the page claims nothing about them: the storage alert band says why.
void StartPage::syncEmpty()
{
    const int rows = mModel->rowCount();
    mCard->setVisible(rows > 0);
    mEmpty->setVisible(rows == 0 && !mServices.store.recentsUnreadable());
    const double ws = mEnv.ws();
    mCard->setMaximumHeight(rows * scaled(RecentSpotDelegate::rowHeight, ws) + 2 * scaled(listInset, ws));
}

void StartPage::open(const QModelIndex& index)
{
    if (!index.isValid() || !mServices.callbacks.onOpenSpot)
        return;
    if (const auto spot = mServices.store.spotModel(index.data(RecentSpotsListModel::idRole).value<Uuid>()))
        mServices.callbacks.onOpenSpot(spot);
}

void StartPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground.resolve(mServices.theme.appearance()));
}

} // namespace corvane
