#pragma once

#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

// What the import picker shows of the parsed hands: the final streets that are on, whether only
// showdowns are shown, and a search over hand ids and Hero's cards. A plain value re-applied on
// every redraw.
struct HHPickerFilter {
    // One toggle of the picker: a street, or the showdown condition when street is none.
    struct Segment {
        std::optional<HHStreet> street;

        // The four streets in street order, then the showdown.
        static std::vector<Segment> allCases();

        bool operator==(const Segment&) const = default;
    };

    // Hands that ended preflop are hidden at first.
    static std::set<HHStreet> defaultPickerStreets() { return {HHStreet::flop, HHStreet::turn, HHStreet::river}; }

    std::set<HHStreet> streets = defaultPickerStreets();
    bool showdownOnly = false;
    std::string query;

    bool isOn(const Segment& segment) const;

    bool matches(const ParsedHand& hand) const;
    // The matching hands, in their order.
    std::vector<const ParsedHand*> apply(const std::vector<ParsedHand>& hands) const;

    // The hands the starting filter shows, less those already imported into the named folder.
    static std::set<std::string> initialSelection(const std::vector<ParsedHand>& hands,
                                                  const std::set<std::string>& excluding);
    // What the starting filter shows (indexes into the hands, in their order) and picks, before
    // any folder's hands are left out: a landing's picker made ready off the GUI thread.
    struct Start {
        std::vector<std::size_t> shown;
        std::set<std::string> picked;

        bool operator==(const Start&) const = default;
    };
    static Start start(const std::vector<ParsedHand>& hands);
    // The selection and the ids of the hands ("Select all shown").
    static std::set<std::string> selectionAdding(const std::vector<const ParsedHand*>& hands,
                                                 std::set<std::string> selection);
    // "12.5 bb"; "—" for a pot below 1 or a big blind below 1. A hand that ended preflop has its
    // pot too.
    static QString potText(const ParsedHand& hand);
    // How the hands stand in time, in their order: newest first (so also hands of one time),
    // oldest first, or neither.
    enum class Order : std::uint8_t { newestFirst, oldestFirst, mixed };
    static Order order(const std::vector<ParsedHand>& hands);
    // The header's hover help without parser notes: "File order preserved — " and the order.
    static QString orderHelp(const std::vector<ParsedHand>& hands);
    // "newest first · 5 of 12 shown · pot shown in chips and big blinds · 3 skipped · 2 parser
    // notes", the first words "oldest first" or "file order" for hands in those orders.
    static QString header(std::int64_t shown, const std::vector<ParsedHand>& all, std::int64_t skipped,
                          const std::vector<std::string>& notes);

    bool operator==(const HHPickerFilter&) const = default;

private:
    // matches with the query already trimmed and lower-cased, as apply reads it once.
    bool matches(const ParsedHand& hand, const std::string& wanted) const;
};

} // namespace corvane
