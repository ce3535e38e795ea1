#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>

namespace corvane {

// The main window's content area: Home and one page per open tab, of which only the page in
// front is shown and follows the area's size; the others stay built, hidden and as they were
// laid out last. Bringing a page to the front hides one page and shows another, and touches
// no other page: with many tabs open a switch costs no more than with one.
class FrontPageLayout final : public QLayout {
    Q_OBJECT

public:
    explicit FrontPageLayout(QWidget* parent);
    ~FrontPageLayout() override;

    // Adds a page behind the others; the first page added comes to the front.
    void addPage(QWidget* page);
    void setFront(QWidget* page);
    QWidget* front() const { return mFront; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> mItems;
    QPointer<QWidget> mFront;
};

} // namespace corvane
