#pragma once

#include "Corvane/components/design/ComponentCatalogue.h"

#include <QLayout>
#include <QList>
#include <QProcessEnvironment>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

namespace corvane {

class Theme;

// The narrowest column a section's grid gives one stage of the entry, in points.
double galleryColumnWidth(const QString& entryName);

// The stage that shows one state of an entry, made for the cell that holds it; none for a pair
// the gallery has no stage for.
using GalleryStageMaker = std::function<QWidget*(const QString& entryName, const QString& state, QWidget* parent)>;

// Lays out equal columns, 16 apart in both directions: as many as columns of the minimum
// width fit into the width, at least one; each row as tall as its tallest cell. A cell that
// needs more than the minimum width widens every column to what it needs.
class GalleryGridLayout final : public QLayout {
    Q_OBJECT

public:
    static constexpr double spacingPoints = 16;

    GalleryGridLayout(double minimumColumn, QWidget* parent);
    ~GalleryGridLayout() override;

    // The number of columns at a width.
    static int columns(double width, double minimumColumn);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(mItems.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    double mMinimumColumn;
    QList<QLayoutItem*> mItems;
};

// One entry of the catalogue in a card: its name, then a cell per state (the state's caption
// over its stage), or, for an entry not built yet, a line that says so and its states. A cell
// makes its stage when it first meets the gallery's viewport, and keeps it.
class ComponentGallerySection final : public QWidget {
    Q_OBJECT

public:
    ComponentGallerySection(ComponentCatalogue::Entry entry, const Theme& theme, GalleryStageMaker stages,
                            QWidget* parent = nullptr);

    const ComponentCatalogue::Entry& entry() const { return mEntry; }
    // The cells in the order of the states; none for an unbuilt entry.
    QList<QWidget*> cells() const { return mCells; }
    GalleryGridLayout* grid() const { return mGrid; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ComponentCatalogue::Entry mEntry;
    const Theme& mTheme;
    QList<QWidget*> mCells;
    GalleryGridLayout* mGrid = nullptr;
};

// The "Components" window's content: every entry of the catalogue, group by group, in one
// scroll area over the canvas. It keeps nothing and writes nothing; each time it comes on
// screen it closes its window on the next turn unless CORVANE_GALLERY is exactly "1".
class ComponentGalleryView final : public QScrollArea {
    Q_OBJECT

public:
    // The environment the switch is read from at every showing; none is the process's.
    using Environment = std::function<const QProcessEnvironment&()>;

    ComponentGalleryView(const Theme& theme, GalleryStageMaker stages, Environment environment = {},
                         QWidget* parent = nullptr);

    // The switch's value keeps the window open.
    static bool staysOpen(const QString& value, bool present);

    QList<ComponentGallerySection*> sections() const;
    // How many stages the cells have made so far.
    int stagesMade() const;

    // Makes the stages of the cells that lie in view now.
    void makeStagesInView();
    // The window takes no minimum from the scroll area: it scrolls at any size.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleStages();

    const Theme& mTheme;
    Environment mEnvironment;
    bool mStagesScheduled = false;
};

} // namespace corvane
