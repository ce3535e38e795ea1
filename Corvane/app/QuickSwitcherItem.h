#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QString>

#include <cstdint>

namespace corvane {

// One entry of the quick switcher and of the Range Library list: a spot, a saved range, a
// built-in preset (by its name), a folder or a hand-history search. Equal by kind and payload.
struct QuickSwitcherItem {
    enum class Kind : std::uint8_t { spot, range, preset, folder, handHistories };

    Kind kind = Kind::spot;
    Uuid id;      // spot, range, folder
    QString text; // preset, handHistories

    static QuickSwitcherItem spot(Uuid id) { return {Kind::spot, id, {}}; }
    static QuickSwitcherItem range(Uuid id) { return {Kind::range, id, {}}; }
    static QuickSwitcherItem preset(QString name) { return {Kind::preset, {}, std::move(name)}; }
    static QuickSwitcherItem folder(Uuid id) { return {Kind::folder, id, {}}; }
    static QuickSwitcherItem handHistories(QString text) { return {Kind::handHistories, {}, std::move(text)}; }

    bool operator==(const QuickSwitcherItem&) const = default;
};

// What choosing an entry does.
struct QuickSwitcherAction {
    enum class Kind : std::uint8_t { openSpot, openSpotInNewTab, loadRange, loadPreset, showFolderOnHome, searchHome };

    Kind kind = Kind::openSpot;
    Uuid id;      // openSpot, openSpotInNewTab, loadRange, showFolderOnHome
    QString text; // loadPreset, searchHome

    // The action of choosing the item: a spot opens (in a new tab when asked), a range or preset
    // loads whatever newTab says, a folder shows on Home and a hand-history entry searches Home.
    static QuickSwitcherAction choosing(const QuickSwitcherItem& item, bool newTab = false);

    bool operator==(const QuickSwitcherAction&) const = default;
};

} // namespace corvane
