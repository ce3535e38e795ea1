// The analytics queue file as an earlier run, another version or a hand edit left it: the input
// is the whole file. A file that reads writes back to the same entries, no id twice, and every
// entry gives a one-line payload and a batch that are JSON.
#include "Corvane/updates/AnalyticsEntry.h"
#include "tests/fuzz/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string_view>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<Analytics::Entry>> entries = Analytics::readQueueFile(bytes);
    if (!entries)
        return 0;
    fuzz::check(Analytics::readQueueFile(Analytics::queueFile(*entries)) == entries, "a queue reads back as written");
    std::set<Uuid> ids;
    for (const Analytics::Entry& entry : *entries) {
        fuzz::check(ids.insert(entry.id).second, "no id is queued twice");
        const std::string line = Analytics::logLine(entry);
        fuzz::check(line.find('\n') == line.size() - 1, "a log line holds one line feed, at its end");
        fuzz::check(nlohmann::json::accept(line), "a payload is JSON");
    }
    fuzz::check(nlohmann::json::accept(Analytics::batch("token", *entries)), "a batch is JSON");
    return 0;
}
