// Hand-history lines, each given to every line reader, with the seats read so far.
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>
#include <vector>

using namespace corvane;

// The first two bytes choose the money unit and the street, and the rest is split into lines.
// Seats gather as the lines go by, so a later line is matched against the players that earlier
// ones named.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const HHMoneyUnit unit = input.byte() % 2 ? HHMoneyUnit::cents : HHMoneyUnit::chips;
    const auto street = static_cast<HHStreet>(input.byte() % 4);
    const auto lines = HHParser::lines(input.rest());
    fuzz::check(!lines.empty(), "a text always has one line");

    std::vector<ParsedSeat> seats;
    for (const std::string_view line : lines) {
        // The seat is added before the same line reaches the readers below, so they already know
        // its player.
        if (auto seat = HHParser::parseSeat(line, unit))
            seats.push_back(std::move(*seat));
        HHParser::parseDecimal(line);
        HHParser::parseAmount(line, unit);
        HHParser::parseDate(line);
        HHParser::bracketGroups(line);
        HHParser::parseCollect(line, seats, unit);
        if (const auto split = HHParser::splitPlayer(line, seats)) {
            fuzz::check(line.starts_with(split->player), "a split player begins the line");
            // Shows and actions are read only from what follows a known player's name.
            HHParser::parseShow(split->rest);
            HHParser::parseAction(split->rest, street, split->player, unit);
        }
    }
    return 0;
}
