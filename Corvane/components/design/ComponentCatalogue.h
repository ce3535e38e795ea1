#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// The design system's components and the states the component gallery shows for each:
// one section per group, one stage per entry, one sample per state. Plain data.
namespace ComponentCatalogue {

enum class Group : std::uint8_t { macControls, pieces, patterns };

constexpr std::array<Group, 3> allGroups{Group::macControls, Group::pieces, Group::patterns};

// "The Mac's own controls", "Corvane's pieces", "Patterns".
QString rawValue(Group group);
// Exactly the three raw values; nothing for any other text.
std::optional<Group> groupFromRawValue(QStringView text);

struct Entry {
    QString name;
    Group group = Group::macControls;
    QStringList states;
    bool built = true;

    // The gallery tells entries apart by name.
    const QString& id() const { return name; }

    bool operator==(const Entry&) const = default;
};

// The nineteen entries in gallery order, built once.
const std::vector<Entry>& all();

// The entries of one group, in catalogue order.
std::vector<Entry> entries(Group group);

} // namespace ComponentCatalogue

} // namespace corvane
