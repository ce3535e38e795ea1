#pragma once

#include "Corvane/app/SpotColumn.h"
#include "Corvane/components/design/Note.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace corvane {

class Theme;

// The blocks under the Board row in one vertical scroll area: the head of the order up to the
// Hand block at the full width, the rest in columns of even height, a last Notes block
// stretched down to the foot of its column, and a note when every block is hidden. Each block
// reports its laid-out height; the arrangement is cut again only when a report changes it. The
// block widgets are made once per key and moved, never rebuilt, when the arrangement changes.
class BlockColumnsView final : public QScrollArea {
    Q_OBJECT

public:
    struct Inputs {
        // The keys of the blocks to show, in order, the Board left out.
        QStringList visible;
        int blockColumns = 1;
        // The width of the blocks area the columns share.
        double columnWidth = 0;
        double zoom = 1;
        bool boardShown = true;

        bool operator==(const Inputs&) const = default;
    };

    // Makes the block of a key as a child of the given widget.
    using MakeBlock = std::function<QWidget*(const QString& key, QWidget* parent)>;
    // Tells the Notes block whether it fills the foot of its column: when it is first placed and
    // whenever that changes.
    using FillBlock = std::function<void(QWidget& block, bool fills)>;

    // The heights outlive the view: the page keeps them for its own life.
    BlockColumnsView(SpotColumnHeights& heights, MakeBlock make, FillBlock fill, const Theme& theme,
                     QWidget* parent = nullptr);

    // Plans and lays out again when the inputs differ.
    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return mInputs; }
    // Plans afresh with the same inputs, as after a live resize ended.
    void replan();
    // Makes a shown block again, as when it is to show another seat.
    void remake(const QString& key);

    // The arrangement drawn.
    const SpotColumn::Plan& plan() const;
    // How often a height report changed the arrangement.
    int replans() const { return mReplans; }
    // The block shown for a key; null for a key not shown.
    QWidget* block(const QString& key) const;
    // The blocks in the order of the visible keys.
    QList<QWidget*> blocks() const;
    // The note shown while every block and the Board are hidden.
    Note* hiddenNote() const { return mNote; }
    // What the scroll area scrolls.
    QWidget* canvas() const { return mCanvas; }

    // "All blocks are hidden. Show one from ☰ or the View menu (Ctrl+1–9)."
    static QString hiddenNoteText();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;
    friend class Canvas;

    SpotColumn::Plan planNow(const SpotColumn::Heights& heights) const;
    void evaluate();
    void syncBlocks();
    // Places every block as drawn and lets each report its height; a report that changes the
    // arrangement plans again.
    void layOut();
    // The blocks' heights at their widths as drawn, for the ones that report.
    SpotColumn::Heights place();
    // Each block's height at a width, as asked during one layout.
    using HeightsAsked = std::map<std::pair<const QWidget*, int>, int>;
    // The height of the content laid out at a width; places the blocks and reports their heights
    // where given a list, else only measures.
    double stack(double width, HeightsAsked& asked, SpotColumn::Heights* reported);
    double available() const;
    void tellFill(QWidget& notes, bool fills);

    SpotColumnHeights& mHeights;
    MakeBlock mMake;
    FillBlock mFill;
    const Theme& mTheme;
    Inputs mInputs;
    bool mHasInputs = false;
    QWidget* mCanvas = nullptr;
    QHash<QString, QPointer<QWidget>> mBlocks;
    // The height each block last reported.
    SpotColumn::Heights mReported;
    QPointer<Note> mNote;
    // The Notes block last told whether it fills, and what it was told.
    QPointer<QWidget> mToldNotes;
    bool mToldFills = false;
    int mReplans = 0;
    bool mLayingOut = false;
};

} // namespace corvane
