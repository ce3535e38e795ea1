#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvane {

class CommandBus;
class HeaderBar;
class MenuBlocks;
class StoreBandModel;
class Theme;
class UpdateOffer;
class WorkspaceContext;

// The main window's root view, from the top: the header bar, the storage alert band, the row
// of the spot tab strip, a divider and the page of the active tab. It owns the workspace
// context every view inside reads, with the workspace scale kept from its own size. The first
// time it is shown it runs the start-up hook (firstShown), and its first paint marks the window
// as shown (firstPainted).
class ContentView final : public QWidget {
    Q_OBJECT

public:
    // At scale 1; the row grows with the workspace scale.
    static constexpr double tabStripHeight = 34;

    struct Services {
        const StoreBandModel& band;
        const Theme& theme;
        CommandBus& bus;
        // The workspace blocks the header's panel menu toggles.
        MenuBlocks* blocks = nullptr;
        // The update checker; none offers no update.
        UpdateOffer* updates = nullptr;
        std::function<void()> openSettings = {};
        // The stored title-bar double-click preference.
        std::function<std::optional<QString>()> doubleClickPreference = {};
    };

    explicit ContentView(Services services, QWidget* parent = nullptr);

    HeaderBar* header() const { return mHeader; }
    QWidget* alertBand() const { return mBand; }
    QWidget* tabStripRow() const { return mTabStripRow; }
    // Where the Home page or the active spot goes.
    QWidget* page() const { return mPage; }
    WorkspaceContext& context() const { return *mContext; }

    // Puts the tab strip into its row, which shows from then on.
    void setTabStrip(QWidget* strip);

signals:
    void firstShown();
    void firstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sizeTabStripRow();

    const Theme& mTheme;
    WorkspaceContext* mContext = nullptr;
    HeaderBar* mHeader = nullptr;
    QWidget* mBand = nullptr;
    QWidget* mTabStripRow = nullptr;
    QWidget* mDivider = nullptr;
    QWidget* mPage = nullptr;
    bool mShown = false;
    bool mPainted = false;
};

} // namespace corvane
