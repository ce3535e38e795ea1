/*
 * Turns analytics entries into JSON text in two forms, and reads one of them back. The wire form
 * is built by payloadObject, which payload, logLine and batch all go through, so they agree on an
 * entry's content. The queue form is appended by hand in queueFile and parsed by readQueueFile, so
 * a change to one must be matched in the other. Both forms take event and answer names from the
 * tables at the top. The functions share no mutable state and need no order of calls.
 */
#include "Corvane/updates/AnalyticsEntry.h"

#include "CorvaneCore/base/Utf8.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace corvane::Analytics {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Case = AnalyticsEvent::Case;

struct CaseNames {
    Case event;
    std::string_view member; // the queue file's event member
    // The event name in payloads, batches and log lines; the queue file never holds it.
    std::string_view wire;
};

// Rows are found by their Case, so their order is free, but a new Case needs a row: namesOf
// dereferences its search result directly. Changing a member name makes queue files already
// written with the old one unreadable.
constexpr std::array<CaseNames, 8> caseNames{{
    {Case::firstRun, "firstRun", "first_run"},
    {Case::appOpened, "appOpened", "app_opened"},
    {Case::updateInstalled, "updateInstalled", "update_installed"},
    {Case::spotCreated, "spotCreated", "spot_created"},
    {Case::analysisOpened, "analysisOpened", "analysis_opened"},
    {Case::equityRun, "equityRun", "equity_run"},
    {Case::rangeImported, "rangeImported", "range_imported"},
    {Case::folderOrTagCreated, "folderOrTagCreated", "folder_or_tag_created"},
}};

// Position is meaning here: an enumerator's numeric value is its index, both when writing and when
// rawValue casts back. The order must follow AnalyticsEvent::HeardFrom.
constexpr std::array<std::string_view, 9> heardFromNames{"search", "ai",     "x",     "reddit", "forum",
                                                         "video",  "friend", "other", "skipped"};
// Indexed by AnalyticsEvent::Kind in the same way.
constexpr std::array<std::string_view, 2> kindNames{"folder", "tag"};

const CaseNames& namesOf(Case event)
{
    return *std::find_if(caseNames.begin(), caseNames.end(), [event](const CaseNames& c) { return c.event == event; });
}

std::string_view heardFromName(AnalyticsEvent::HeardFrom answer)
{
    // A value beyond the table throws std::out_of_range instead of reading past the end.
    return heardFromNames.at(std::size_t(answer));
}

std::string_view kindName(AnalyticsEvent::Kind kind)
{
    return kindNames.at(std::size_t(kind));
}

// The reverse of the name lookups: the index of the matching name becomes the enumerator, so
// "friend", at index 6, gives Value(6). Anything but an exactly matching string gives nothing.
template<typename Value, std::size_t N>
std::optional<Value> rawValue(const std::array<std::string_view, N>& names, const json& value)
{
    if (!value.is_string())
        return std::nullopt;
    // Compares against the string inside the JSON value without copying it; get_ref throws on
    // another type, hence the check above.
    const auto found = std::find(names.begin(), names.end(), value.get_ref<const std::string&>());
    if (found == names.end())
        return std::nullopt;
    return Value(found - names.begin());
}

// Appends text as a JSON string; malformed UTF-8 reads as U+FFFD, as the JSON writer's
// replacement does.
void appendString(std::string& out, std::string_view text)
{
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        // Works on whole decoded sequences, so a multi-byte character is copied through unescaped
        // and a malformed one is replaced as a unit.
        const Utf8::Decoded decoded = Utf8::decode(text, pos);
        const unsigned char first = static_cast<unsigned char>(text[pos]);
        if (!decoded.wellFormed)
            out += "\xEF\xBF\xBD";
        else if (first == '"' || first == '\\') {
            out += '\\';
            out += char(first);
        } else if (first < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            switch (first) {
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += hex[first >> 4];
                out += hex[first & 0xF];
            }
        } else
            out.append(text.substr(pos, decoded.length));
        pos += decoded.length;
    }
    out += '"';
}

void appendMember(std::string& out, std::string_view name, std::string_view value)
{
    appendString(out, name);
    out += ':';
    appendString(out, value);
}

// The queue file's event: its case's member holding the case's own values.
void appendEvent(std::string& out, const AnalyticsEvent& event)
{
    // An update from 1.0 to 1.1 becomes {"updateInstalled":{"from":"1.0","to":"1.1"}}.
    out += '{';
    appendString(out, namesOf(event.event).member);
    out += ":{";
    switch (event.event) {
    case Case::firstRun:
        // A missing answer is written as skipped, because readEvent refuses a firstRun without
        // one; after reading back it is therefore set.
        appendMember(out, "_0", heardFromName(event.heardFrom.value_or(AnalyticsEvent::HeardFrom::skipped)));
        break;
    case Case::updateInstalled:
        appendMember(out, "from", event.from);
        out += ',';
        appendMember(out, "to", event.to);
        break;
    case Case::folderOrTagCreated:
        appendMember(out, "_0", kindName(event.kind.value_or(AnalyticsEvent::Kind::folder)));
        break;
    // The other cases leave an empty object, as in {"appOpened":{}}, which readEvent still
    // requires.
    default: break;
    }
    out += "}}";
}

std::string text(const ordered_json& document)
{
    // Indent -1 keeps the document on one line, and the replace handler substitutes malformed
    // UTF-8 where the default would throw.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The event's own values, under the names of the form being written: the answer, the kind, or
// the two versions.
void addEventValues(ordered_json& object, const AnalyticsEvent& event, const char* answerMember, const char* kindMember)
{
    switch (event.event) {
    case Case::firstRun:
        object[answerMember] = heardFromName(event.heardFrom.value_or(AnalyticsEvent::HeardFrom::skipped));
        break;
    case Case::updateInstalled:
        object["from"] = event.from;
        object["to"] = event.to;
        break;
    case Case::folderOrTagCreated:
        object[kindMember] = kindName(event.kind.value_or(AnalyticsEvent::Kind::folder));
        break;
    default: break;
    }
}

ordered_json payloadObject(const Entry& entry)
{
    // The ordered type keeps members in insertion order, so the statements here fix the order in
    // the output. The entry's own id is left out.
    ordered_json properties;
    properties["app_version"] = entry.appVersion;
    properties["os_version"] = entry.osVersion;
    properties["edition"] = entry.edition;
    // Present only when true, unlike the queue file, which writes the flag either way.
    if (entry.isInternal)
        properties["internal"] = true;
    addEventValues(properties, entry.event, "heard_from", "kind");
    ordered_json document;
    document["distinct_id"] = entry.installID.uuidString();
    document["timestamp"] = entry.timestamp;
    document["properties"] = std::move(properties);
    document["event"] = wireName(entry.event.event);
    return document;
}

std::optional<AnalyticsEvent> readEvent(const json& object)
{
    if (!object.is_object())
        return std::nullopt;
    const CaseNames* chosen = nullptr;
    // Looks through every known name instead of stopping at the first, so an object naming two
    // events is refused. Unknown members are ignored.
    for (const CaseNames& names : caseNames)
        if (object.contains(names.member)) {
            if (chosen)
                return std::nullopt; // two events in one
            chosen = &names;
        }
    if (!chosen)
        return std::nullopt;
    const json& value = object.at(chosen->member);
    if (!value.is_object())
        return std::nullopt;
    AnalyticsEvent event{chosen->event, {}, {}, {}, {}};
    switch (chosen->event) {
    case Case::firstRun: {
        const auto answer = value.find("_0");
        // Assigns and tests in one step: an unknown answer leaves heardFrom empty and rejects the
        // event.
        if (answer == value.end() || !(event.heardFrom = rawValue<AnalyticsEvent::HeardFrom>(heardFromNames, *answer)))
            return std::nullopt;
        break;
    }
    case Case::folderOrTagCreated: {
        const auto kind = value.find("_0");
        if (kind == value.end() || !(event.kind = rawValue<AnalyticsEvent::Kind>(kindNames, *kind)))
            return std::nullopt;
        break;
    }
    case Case::updateInstalled: {
        const auto from = value.find("from");
        const auto to = value.find("to");
        if (from == value.end() || to == value.end() || !from->is_string() || !to->is_string())
            return std::nullopt;
        event.from = from->get<std::string>();
        event.to = to->get<std::string>();
        break;
    }
    // Events without values accept any object and ignore what is in it.
    default: break;
    }
    return event;
}

std::optional<std::string> readText(const json& object, const char* name)
{
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<Uuid> readUuid(const json& object, const char* name)
{
    const std::optional<std::string> value = readText(object, name);
    // A missing member, a non-string and text that does not parse as a UUID all come out as
    // nothing.
    return value ? Uuid::parse(*value) : std::nullopt;
}

std::optional<Entry> readEntry(const json& object)
{
    if (!object.is_object())
        return std::nullopt;
    const std::optional<Uuid> id = readUuid(object, "id");
    const auto event = object.find("event");
    const std::optional<Uuid> installID = readUuid(object, "installID");
    std::optional<std::string> timestamp = readText(object, "timestamp");
    std::optional<std::string> appVersion = readText(object, "appVersion");
    std::optional<std::string> osVersion = readText(object, "osVersion");
    std::optional<std::string> edition = readText(object, "edition");
    const auto isInternal = object.find("isInternal");
    // All eight members are required, with no defaults. The timestamp is taken as text, without
    // checking its format.
    if (!id || event == object.end() || !installID || !timestamp || !appVersion || !osVersion || !edition ||
        isInternal == object.end() || !isInternal->is_boolean())
        return std::nullopt;
    std::optional<AnalyticsEvent> read = readEvent(*event);
    if (!read)
        return std::nullopt;
    return Entry{*id,
                 std::move(*read),
                 *installID,
                 std::move(*timestamp),
                 std::move(*appVersion),
                 std::move(*osVersion),
                 std::move(*edition),
                 isInternal->get<bool>()};
}

} // namespace

std::string_view wireName(AnalyticsEvent::Case event)
{
    return namesOf(event).wire;
}

std::string timestamp(std::chrono::system_clock::time_point time)
{
    // Floor rounds towards the past even before 1970: half a second before the epoch gives -1,
    // where a plain cast would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    // UTC makes Qt end the text in Z: 1.9 seconds after the epoch reads 1970-01-01T00:00:01Z.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

std::string payload(const Entry& entry)
{
    return text(payloadObject(entry));
}

std::string batch(std::string_view token, const std::vector<Entry>& entries)
{
    ordered_json document;
    document["api_key"] = token;
    // Set explicitly so that an empty list still gives "batch":[] and not a missing member.
    document["batch"] = ordered_json::array();
    for (const Entry& entry : entries)
        document["batch"].push_back(payloadObject(entry));
    return text(document);
}

std::string logLine(const Entry& entry)
{
    // Line breaks inside values are escaped by the JSON writer, so each entry takes exactly one
    // line.
    return payload(entry) + '\n';
}

// Written directly, not through the JSON library: every recorded event rewrites the whole file.
std::string queueFile(const std::vector<Entry>& entries)
{
    std::string out = "[";
    // Only a capacity, 280 bytes for each entry; longer entries make the string grow as usual.
    out.reserve(entries.size() * 280);
    for (const Entry& entry : entries) {
        // More than the opening bracket means an entry came before, so a comma is due.
        if (out.size() > 1)
            out += ',';
        out += '{';
        // The member names from here on must match those readEntry looks up.
        appendMember(out, "id", entry.id.uuidString());
        out += ",\"event\":";
        appendEvent(out, entry.event);
        out += ',';
        appendMember(out, "installID", entry.installID.uuidString());
        out += ',';
        appendMember(out, "timestamp", entry.timestamp);
        out += ',';
        appendMember(out, "appVersion", entry.appVersion);
        out += ',';
        appendMember(out, "osVersion", entry.osVersion);
        out += ',';
        appendMember(out, "edition", entry.edition);
        out += entry.isInternal ? ",\"isInternal\":true}" : ",\"isInternal\":false}";
    }
    return out + ']';
}

std::optional<std::vector<Entry>> readQueueFile(std::string_view bytes)
{
    // With exceptions off, malformed or empty input gives a discarded value, which fails the array
    // check below. A valid empty array instead gives an empty list.
    const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!document.is_array())
        return std::nullopt;
    std::vector<Entry> entries;
    std::set<Uuid> seen;
    for (const json& element : document) {
        std::optional<Entry> entry = readEntry(element);
        // One unreadable entry rejects the whole file; no partial list is returned.
        if (!entry)
            return std::nullopt;
        // The first entry with an id wins and order is kept: ids A, B, A give A, B.
        if (seen.insert(entry->id).second)
            entries.push_back(std::move(*entry));
    }
    return entries;
}

} // namespace corvane::Analytics
