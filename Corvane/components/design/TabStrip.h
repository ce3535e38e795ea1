#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace corvane {

class TabStripTab;

// The bar in the main window's header from which the user moves between Home and the open
// spots: the Home tab, the spot tabs in their order and the "＋" that opens a new spot tab,
// all at the left of one row on the canvas colour. It owns no tab model: the caller says
// whether Home is active, hands it the spot tabs it made and hears the user through actions.
// The bar never wraps or scrolls; when the row is too narrow the spot tabs give way, their
// titles cut short.
class TabStrip : public QWidget {
    Q_OBJECT

public:
    TabStrip(bool isHomeActive, std::function<void()> onHome, std::function<void()> onNewSpot, const Theme& theme,
             QWidget* parent = nullptr);

    bool isHomeActive() const;
    void setHomeActive(bool isHomeActive);
    // The spot tabs in tab order; the strip shows them as its children. A tab left out of
    // the new list is hidden and stays the caller's to delete.
    void setSpotTabs(const QList<TabStripTab*>& tabs);
    const QList<TabStripTab*>& spotTabs() const { return mSpotTabs; }

    TabStripTab* homeTab() const { return mHome; }
    // The "＋" button; the onboarding tour points at it.
    QAbstractButton* newSpotButton() const { return mNewSpot; }

    // "New spot tab (Ctrl+T)", with the shortcut of the File menu's New Spot in New Tab.
    static QString newSpotHelp();

    double ws() const { return mEnv.ws(); }
    // 12 × ws at the sides, 6 × ws at the top, none at the bottom.
    QMarginsF padding() const;
    double spacing() const { return 3 * ws(); }
    // Where the Home tab, the spot tabs and the "＋" go at the strip's width, in that order.
    std::vector<QRectF> itemRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class NewSpotButton;

    QList<QWidget*> items() const;
    double rowHeight() const;
    void place();

    ControlEnvironment mEnv;
    TabStripTab* mHome = nullptr;
    QList<TabStripTab*> mSpotTabs;
    QAbstractButton* mNewSpot = nullptr;
};

} // namespace corvane
