#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
// clang-format on

#include "Corvane/analysis/FilterModel.h"
#include "CorvaneCore/cards/ComboSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace corvane {

class BoardAnalyzer;

// The grid highlight of one spot: the combinations of the Analysis row under the pointer (the
// peek) and of the rows the user pinned (the sticky rows), taken from the category members of
// the active seat's filter context. A present but empty set means a row is hovered or pinned
// but holds nothing on this board; none means no row, or no context. Lives on the GUI thread.
class HighlightModel final : public QObject {
    Q_OBJECT

public:
    using Keys = std::set<std::string, std::less<>>;

    explicit HighlightModel(QObject* parent = nullptr);

    const Keys& stickyKeys() const { return mStickyKeys; }
    const std::optional<ComboSet>& peekCombos() const { return mPeekCombos; }
    const std::optional<ComboSet>& stickyCombos() const { return mStickyCombos; }
    const std::optional<std::string>& hoverKey() const { return mHoverKey; }

    // The spot's analyzer, held weakly; it is set together with the filter and not read here.
    std::shared_ptr<BoardAnalyzer> analyzer() const { return mAnalyzer.lock(); }
    void setAnalyzer(std::weak_ptr<BoardAnalyzer> analyzer) { mAnalyzer = std::move(analyzer); }
    // The active seat's filter, the source of the members; held weakly. Recomputes nothing.
    FilterModel* filter() const { return mFilter; }
    void setFilter(FilterModel* filter) { mFilter = filter; }

    // Pins or unpins the row, then recomputes. Ignored while the filter is unavailable.
    void toggleSticky(std::string_view key);
    // The pointer entered or left the row. A late "left" of another row keeps the newer hover.
    // Ignored while the filter is unavailable.
    void hover(bool entered, std::string_view key);
    // Unpins every row and forgets the hover, then recomputes: for a new active seat, a board
    // with the Unknown card, or cleared selections.
    void clearKeys();
    // Rebuilds both sets; each is republished only when it changed.
    void recompute();

signals:
    void stickyKeysChanged();
    void peekCombosChanged();
    void stickyCombosChanged();

private:
    bool ignoresInput() const;

    Keys mStickyKeys;
    std::optional<ComboSet> mPeekCombos;
    std::optional<ComboSet> mStickyCombos;
    std::optional<std::string> mHoverKey;
    std::weak_ptr<BoardAnalyzer> mAnalyzer;
    QPointer<FilterModel> mFilter;
};

} // namespace corvane
