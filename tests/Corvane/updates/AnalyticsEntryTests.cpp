/*
 * Pins the exact text that analytics entries turn into: the payload and batch for the service, the
 * log line, and the queue file, which has to read back into equal entries. entryTestEntry builds
 * entries with fixed ids, time and versions, so that the expected text can be written out in full.
 * entryTestElement writes queue elements by hand instead, so that single members can be broken or
 * left out. Reading is all or nothing: one bad element refuses the whole file.
 */
#include "Corvane/updates/AnalyticsEntry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace corvane;
using namespace corvane::Analytics;
using namespace std::chrono_literals;

namespace {

const Uuid entryTestInstall = *Uuid::parse("0F8E2D5C-3B1A-4C6D-9E7F-112233445566");
// The default id in entryTestElement is this one in lower case, so the two have to parse to the
// same value.
const Uuid entryTestID = *Uuid::parse("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D");

Entry entryTestEntry(AnalyticsEvent event, bool internal = false, Uuid id = entryTestID)
{
    return {id, std::move(event), entryTestInstall, "2024-05-01T12:00:00Z", "1.3", "14.5", "E", internal};
}

AnalyticsEvent firstRunSkipped()
{
    return {AnalyticsEvent::Case::firstRun, AnalyticsEvent::HeardFrom::skipped, {}, {}, {}};
}

TEST(AnalyticsPayload, IsTheServicesFormInItsOrder)
{
    Entry entry = entryTestEntry(firstRunSkipped());
    // Parsed from lower case here, yet the payload has to spell the id in upper case.
    entry.installID = *Uuid::parse("0f8e2d5c-3b1a-4c6d-9e7f-112233445566");

    EXPECT_EQ(payload(entry),
              R"({"distinct_id":"0F8E2D5C-3B1A-4C6D-9E7F-112233445566","timestamp":"2024-05-01T12:00:00Z",)"
              R"("properties":{"app_version":"1.3","os_version":"14.5","edition":"E","heard_from":"skipped"},)"
              R"("event":"first_run"})");
    // The internal member appears when the flag is set, between the edition and the event's own
    // properties; the payload above, with the flag off, has no such member.
    EXPECT_EQ(payload(entryTestEntry(firstRunSkipped(), true)),
              R"({"distinct_id":"0F8E2D5C-3B1A-4C6D-9E7F-112233445566","timestamp":"2024-05-01T12:00:00Z",)"
              R"("properties":{"app_version":"1.3","os_version":"14.5","edition":"E","internal":true,)"
              R"("heard_from":"skipped"},"event":"first_run"})");
}

TEST(AnalyticsPayload, CarriesEachEventsOwnProperties)
{
    // Left without its closing brace, so that each case adds its own properties and the brace. For
    // the tag event the text goes on from "edition":"E" with ,"kind":"tag"}.
    const std::string common = R"("properties":{"app_version":"1.3","os_version":"14.5","edition":"E")";
    struct Case {
        AnalyticsEvent event;
        std::string properties;
        std::string name;
    };
    const Case cases[] = {
        {{AnalyticsEvent::Case::appOpened, {}, {}, {}, {}}, "}", "app_opened"},
        {{AnalyticsEvent::Case::updateInstalled, {}, "1.3", "1.2", {}},
         R"(,"from":"1.3","to":"1.2"})",
         "update_installed"},
        {AnalyticsEvent::spotCreated(), "}", "spot_created"},
        {{AnalyticsEvent::Case::analysisOpened, {}, {}, {}, {}}, "}", "analysis_opened"},
        {{AnalyticsEvent::Case::equityRun, {}, {}, {}, {}}, "}", "equity_run"},
        {{AnalyticsEvent::Case::rangeImported, {}, {}, {}, {}}, "}", "range_imported"},
        {AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag), R"(,"kind":"tag"})", "folder_or_tag_created"},
        {{AnalyticsEvent::Case::firstRun, AnalyticsEvent::HeardFrom::friend_, {}, {}, {}},
         R"(,"heard_from":"friend"})",
         "first_run"},
    };
    for (const Case& c : cases) {
        const std::string text = payload(entryTestEntry(c.event));
        // The text searched for runs from the properties through the event name to the last brace,
        // so the name has to follow the properties directly.
        EXPECT_NE(text.find(common + c.properties + R"(,"event":")" + c.name + "\"}"), std::string::npos) << text;
        // The entry's own id belongs to the queue file and must not reach the service.
        EXPECT_EQ(text.find(entryTestID.uuidString()), std::string::npos) << text;
    }
}

TEST(AnalyticsBatch, CarriesTheTokenAndThePayloadsInRecordOrder)
{
    const std::vector<Entry> entries{
        entryTestEntry({AnalyticsEvent::Case::appOpened, {}, {}, {}, {}}, false, Uuid::random()),
        entryTestEntry(AnalyticsEvent::spotCreated(), false, Uuid::random()),
        entryTestEntry({AnalyticsEvent::Case::equityRun, {}, {}, {}, {}}, false, Uuid::random()),
    };

    // The token is escaped like any JSON string, so its quote gains a backslash. The payloads are
    // joined by commas exactly as payload returns them, in the order of the vector.
    EXPECT_EQ(batch("tok\"en", entries), R"({"api_key":"tok\"en","batch":[)" + payload(entries[0]) + "," +
                                             payload(entries[1]) + "," + payload(entries[2]) + "]}");
    // With no entries the batch is still a complete object with an empty array.
    EXPECT_EQ(batch("t", {}), R"({"api_key":"t","batch":[]})");
}

TEST(AnalyticsLogLine, IsOnePayloadAndOneLineFeed)
{
    // The old version ends in a line feed of its own. It has to come out escaped, because a raw
    // one would split the entry over two lines of the log; the count below therefore expects just
    // the line feed at the end.
    Entry entry = entryTestEntry({AnalyticsEvent::Case::updateInstalled, {}, "1.2\n", "1.3", {}});
    const std::string line = logLine(entry);

    EXPECT_EQ(line, payload(entry) + "\n");
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST(AnalyticsTimestamp, IsUtcToTheSecond)
{
    const auto noon = std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + 12h;
    EXPECT_EQ(timestamp(noon), "2024-05-01T12:00:00Z");
    // Fractions are cut off, not rounded: 12:00:00.999 stays 12:00:00.
    EXPECT_EQ(timestamp(noon + 999ms), "2024-05-01T12:00:00Z");
    EXPECT_EQ(timestamp(std::chrono::sys_days(std::chrono::year(1999) / 12 / 31) + 23h + 59min + 59s),
              "1999-12-31T23:59:59Z");
}

TEST(AnalyticsQueueFile, WritesEachEventAsItsCaseWithItsPayload)
{
    struct Case {
        AnalyticsEvent event;
        std::string member;
    };
    // An event is stored as an object with one member, named after its case. A single unnamed
    // value sits under _0, the two versions of an update under from and to, and an event without
    // values has an empty object.
    const Case cases[] = {
        {{AnalyticsEvent::Case::appOpened, {}, {}, {}, {}}, R"({"appOpened":{}})"},
        {firstRunSkipped(), R"({"firstRun":{"_0":"skipped"}})"},
        {AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag), R"({"folderOrTagCreated":{"_0":"tag"}})"},
        {{AnalyticsEvent::Case::updateInstalled, {}, "1.2", "1.3", {}},
         R"({"updateInstalled":{"from":"1.2","to":"1.3"}})"},
    };
    for (const Case& c : cases) {
        const std::vector<Entry> entries{entryTestEntry(c.event, true)};
        EXPECT_EQ(queueFile(entries), R"([{"id":"A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D","event":)" + c.member +
                                          R"(,"installID":"0F8E2D5C-3B1A-4C6D-9E7F-112233445566",)"
                                          R"("timestamp":"2024-05-01T12:00:00Z","appVersion":"1.3","osVersion":"14.5",)"
                                          R"("edition":"E","isInternal":true}])");
        // Equality covers every member that the entry type compares, so a value lost on the way
        // out or in shows here.
        EXPECT_EQ(readQueueFile(queueFile(entries)), entries);
    }
}

// One queue element with its event member replaced and, optionally, one member dropped.
std::string entryTestElement(const std::string& event, const std::string& dropped = {},
                             const std::string& id = "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d")
{
    // The values are raw JSON text, quotes included, so that a case can pass an event of the wrong
    // shape. A vector keeps the members in the order written here.
    const std::vector<std::pair<std::string, std::string>> members{
        {"id", '"' + id + '"'},
        {"event", event},
        {"installID", R"("0F8E2D5C-3B1A-4C6D-9E7F-112233445566")"},
        {"timestamp", R"("2024-05-01T12:00:00Z")"},
        {"appVersion", R"("1.3")"},
        {"osVersion", R"("14.5")"},
        {"edition", R"("E")"},
        {"isInternal", "false"},
    };
    std::string text = "{";
    // A comma is added once the text is longer than the opening brace, so leaving out the first
    // member does not leave a stray comma behind.
    for (const auto& [name, value] : members)
        if (name != dropped)
            text += (text.size() > 1 ? "," : "") + ('"' + name + "\":" + value);
    return text + "}";
}

TEST(AnalyticsQueueFile, ReadsStrictlyOrNotAtAll)
{
    struct Case {
        std::string file;
        bool reads;
    };
    const std::string good = entryTestElement(R"({"appOpened":{}})");
    // Unknown members are passed over, both inside the event and beside it, as long as exactly one
    // known case is there. Two known cases, none, a value of the wrong type or a missing member
    // refuse the file, and so does a stray 3 after a good element.
    const Case cases[] = {
        {"[" + good + "]", true},
        {"[]", true},
        {"[" + entryTestElement(R"({"appOpened":{"x":1},"other":{}})") + "]", true},
        {"[" + good.substr(0, good.size() - 1) + R"(,"extra":[1,2]})" + "]", true},
        {"[" + entryTestElement(R"({"appOpened":{},"spotCreated":{}})") + "]", false},
        {"[" + entryTestElement(R"({"other":{}})") + "]", false},
        {"[" + entryTestElement(R"({})") + "]", false},
        {"[" + entryTestElement(R"({"appOpened":[]})") + "]", false},
        {"[" + entryTestElement(R"({"firstRun":{"_0":"nope"}})") + "]", false},
        {"[" + entryTestElement(R"({"firstRun":{}})") + "]", false},
        {"[" + entryTestElement(R"({"folderOrTagCreated":{"_0":"folders"}})") + "]", false},
        {"[" + entryTestElement(R"({"updateInstalled":{"from":"1.2"}})") + "]", false},
        {"[" + entryTestElement(R"({"updateInstalled":{"from":"1.2","to":3}})") + "]", false},
        {"[" + entryTestElement(R"({"appOpened":{}})", "isInternal") + "]", false},
        {"[" + entryTestElement(R"({"appOpened":{}})", "edition") + "]", false},
        {"[" + entryTestElement(R"({"appOpened":{}})", {}, "not-a-uuid") + "]", false},
        {"[" + good + ",3]", false},
        {"{}", false},
        {"", false},
        {"[" + good, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readQueueFile(c.file).has_value(), c.reads) << c.file;

    // isInternal is the last member, so cutting the good element in front of it leaves room for a
    // new ending. The number 0 must not pass for false.
    const std::string internalAsNumber = "[" + good.substr(0, good.find("\"isInternal\"")) + R"("isInternal":0}])";
    EXPECT_FALSE(readQueueFile(internalAsNumber)) << internalAsNumber;
}

TEST(AnalyticsQueueFile, AnIdSeenAgainKeepsItsFirstEntry)
{
    // The first and third elements have the same id, once in lower and once in upper case, so ids
    // have to be compared as values and not as text. Of the three, appOpened and equityRun remain
    // and spotCreated is dropped.
    const std::string file = "[" + entryTestElement(R"({"appOpened":{}})") + "," +
                             entryTestElement(R"({"equityRun":{}})", {}, "B1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D") + "," +
                             entryTestElement(R"({"spotCreated":{}})", {}, "A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D") +
                             "]";

    const std::optional<std::vector<Entry>> entries = readQueueFile(file);

    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].event.event, AnalyticsEvent::Case::appOpened);
    EXPECT_EQ((*entries)[1].event.event, AnalyticsEvent::Case::equityRun);
}

} // namespace

namespace {

TEST(AnalyticsQueueFile, KeepsAnyTextThroughARewrite)
{
    // Quotes, a backslash, a tab, a line feed and two other control characters all need escapes in
    // JSON. The edition adds UTF-8 letters of two and four bytes, which have to come back
    // unchanged.
    Entry entry = entryTestEntry({AnalyticsEvent::Case::updateInstalled, {}, "1.2 \"beta\"\\", "\t1.3\n\x01\x1F", {}});
    entry.edition = "\xC3\xA9t\xC3\xA9 \xF0\x9F\x83\x8F";
    const std::vector<Entry> entries{entry};

    EXPECT_EQ(readQueueFile(queueFile(entries)), entries);
    // readQueueFile could accept text that is not strict JSON, so nlohmann's check is asked as
    // well.
    EXPECT_TRUE(nlohmann::json::accept(queueFile(entries)));

    Entry malformed = entry;
    // The byte FF never occurs in UTF-8. After the trip through the file it has become U+FFFD, the
    // bytes EF BF BD, so one bad byte costs a character and not the whole queue.
    malformed.appVersion = "1.\xFF";
    const std::optional<std::vector<Entry>> read = readQueueFile(queueFile({malformed}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->front().appVersion, "1.\xEF\xBF\xBD");
}

} // namespace
