#pragma once

#include "Corvane/app/MenuServices.h"

namespace corvane {

class BlockVisibility;
class Preferences;

// The workspace blocks as the View menu and the panel menu show them: the block table's menu
// order, the visibility model's flags, and Reset Layout on the preferences domain, which the
// visibility model then picks up.
class WorkspaceMenuBlocks final : public MenuBlocks {
    Q_OBJECT

public:
    WorkspaceMenuBlocks(BlockVisibility& visibility, Preferences& defaults, QObject* parent = nullptr);

    QList<Entry> menuOrder() const override;
    bool isVisible(const QString& key) const override;
    void setVisible(const QString& key, bool visible) override;
    void resetLayout() override;

private:
    BlockVisibility& mVisibility;
    Preferences& mDefaults;
};

// The menus' tabs until spots open in tabs: Home is always in front and New Spot opens nothing.
class HomeOnlyTabs final : public MenuTabs {
    Q_OBJECT

public:
    using MenuTabs::MenuTabs;

    bool hasActiveSpot() const override { return false; }
    int spotTabCount() const override { return 0; }
    // No draft is made.
    std::optional<Uuid> newSpot() override { return std::nullopt; }
};

} // namespace corvane
