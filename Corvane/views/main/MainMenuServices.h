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

} // namespace corvane
