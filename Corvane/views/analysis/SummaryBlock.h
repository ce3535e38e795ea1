#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
// clang-format on

#include "Corvane/components/design/Block.h"
#include "CorvaneCore/base/Signal.h"

#include <functional>
#include <vector>

namespace corvane {

class BlockVisibility;
class FilterModel;
class MatrixModel;
class SpotSession;

// A workspace block whose folded line is worked out from the models it watches: the line
// follows every change they announce, and is computed only while the block is folded.
class SummaryBlock final : public Block {
    Q_OBJECT

public:
    using Summary = std::function<QString()>;

    SummaryBlock(QString title, std::optional<Tag> tag, Binding<bool> isFolded, std::function<void()> onHide,
                 BlockMenu menu, Builder tool, Builder content, Summary summary, const Theme& theme,
                 QWidget* parent = nullptr);

    // The line comes again from the sources, or empty while the block is open.
    void sourceChanged();

    template<typename Sender, typename Changed>
    void watch(const Sender* sender, Changed changed)
    {
        connect(sender, changed, this, &SummaryBlock::sourceChanged);
    }
    void watch(Signal<>& changed);
    // Shows what the flags hold whenever any block's fold flag changes.
    void watch(BlockVisibility& visibility);

    // Range Adjustments: the seat's groups and the combinations they admit that no board or
    // dead card takes; it watches the seat, the spot and the board.
    static SummaryBlock* groups(QString title, Tag tag, Binding<bool> isFolded, std::function<void()> onHide,
                                BlockMenu menu, Builder tool, Builder content, MatrixModel& model, SpotSession& session,
                                const Theme& theme, QWidget* parent = nullptr);
    // Analysis: the range's combinations and its share of made hands; it watches the spot and
    // the seat's filters.
    static SummaryBlock* analysis(QString title, Tag tag, Binding<bool> isFolded, std::function<void()> onHide,
                                  BlockMenu menu, Builder tool, Builder content, SpotSession& session,
                                  FilterModel& filter, const Theme& theme, QWidget* parent = nullptr);

private:
    Summary mSummary;
    std::vector<Signal<>::Connection> mWatches;
};

} // namespace corvane
