#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QString>
// clang-format on

#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/QuickSwitcher.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// The quick switcher's model for one showing of the palette: the typed query, the rows Home's
// search gives for it, the lit row and the keys. The main window makes one each time the palette
// opens and supplies how a query is read into a list and how an action is performed. GUI thread
// only.
class QuickSwitcherModel final : public QObject {
    Q_OBJECT

public:
    using Read = std::function<QuickSwitcher::List(const QString& query)>;
    using Perform = std::function<void(const QuickSwitcherAction&)>;

    // Return is open, Ctrl+Return openInNewTab.
    enum class Key : std::uint8_t { up, down, open, openInNewTab };

    // What one list is built from.
    struct Sources {
        const HomeSearch::Result& result;
        // None without a range library: no saved ranges are listed.
        QuickSwitcherRanges* ranges;
        // In the order they are listed.
        const std::vector<SavedRange>& presets;
        // Left out of the recent spots: the spot in front.
        std::optional<Uuid> excluded;
        StoreDate now;
    };

    // Reads the list for the empty query at once, so a new model holds the recent spots.
    QuickSwitcherModel(Read read, Perform perform, QObject* parent = nullptr);
    ~QuickSwitcherModel() override;

    const QString& query() const { return mQuery; }
    // Reads the list again only for a different text.
    void setQuery(const QString& query);
    const QuickSwitcher::List& list() const { return mList; }
    // An index into list().rows().
    int lit() const { return mLit; }

    // Reads the list for the query and lights the first row.
    void refresh();
    // The text the rows' names show bold: the query trimmed, lower-cased and without its pot
    // filters (empty when it held nothing else); none for a blank query.
    std::optional<QString> searchText() const;
    // None when lit is outside the rows.
    const QuickSwitcher::Row* litRow() const;
    // Lights the first row of the item; nothing when no row has it.
    void light(const QuickSwitcherItem& item);
    // Moves the light or performs the lit row's action; every key given is handled.
    bool press(Key key);
    // Hands a chosen row's action on, as a click does.
    void perform(const QuickSwitcherAction& action);

    // Recent spots for a blank query; else spots, ranges, folders and the hand-history search,
    // each group only with rows.
    static QuickSwitcher::List list(const Sources& sources);

signals:
    void queryChanged();
    void listChanged();
    void litChanged();

private:
    void setLit(int lit);

    Read mRead;
    Perform mPerform;
    QString mQuery;
    QuickSwitcher::List mList;
    int mLit = 0;
};

} // namespace corvane
