#include "Corvane/views/main/FrontPageLayout.h"

#include <QWidget>

namespace corvane {

FrontPageLayout::FrontPageLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

FrontPageLayout::~FrontPageLayout()
{
    qDeleteAll(mItems);
}

void FrontPageLayout::addPage(QWidget* page)
{
    addChildWidget(page);
    addItem(new QWidgetItem(page));
    if (!mFront) {
        mFront = page;
        return;
    }
    page->hide();
    page->lower();
}

void FrontPageLayout::setFront(QWidget* page)
{
    if (!page || page == mFront || indexOf(page) < 0)
        return;
    QWidget* behind = mFront;
    mFront = page;
    if (behind) {
        // Focus left in the page that goes behind would otherwise wander to the next control
        // in the window's chain as the page hides; the window places it afresh.
        if (QWidget* focused = behind->window()->focusWidget(); focused && behind->isAncestorOf(focused))
            focused->clearFocus();
        behind->hide();
    }
    page->raise();
    page->show();
    invalidate();
}

void FrontPageLayout::addItem(QLayoutItem* item)
{
    mItems.append(item);
    invalidate();
}

QLayoutItem* FrontPageLayout::itemAt(int index) const
{
    return mItems.value(index);
}

QLayoutItem* FrontPageLayout::takeAt(int index)
{
    if (index < 0 || index >= mItems.size())
        return nullptr;
    QLayoutItem* item = mItems.takeAt(index);
    if (item->widget() == mFront)
        mFront = nullptr;
    invalidate();
    return item;
}

int FrontPageLayout::count() const
{
    return int(mItems.size());
}

namespace {

// The least a page takes: its own minimum where it sets one, else what its contents ask.
QSize leastSizeOf(const QWidget& page)
{
    const QSize set = page.minimumSize();
    const QSize asked = page.minimumSizeHint();
    return {set.width() > 0 ? set.width() : asked.width(), set.height() > 0 ? set.height() : asked.height()};
}

} // namespace

// The area asks for room for any of its pages, so the window keeps its size limits whichever
// page is in front.
QSize FrontPageLayout::sizeHint() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : mItems)
        if (const QWidget* page = item->widget())
            size = size.expandedTo(page->sizeHint());
    return size.expandedTo(minimumSize());
}

QSize FrontPageLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : mItems)
        if (const QWidget* page = item->widget())
            size = size.expandedTo(leastSizeOf(*page));
    return size;
}

void FrontPageLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (mFront)
        mFront->setGeometry(rect);
}

} // namespace corvane
