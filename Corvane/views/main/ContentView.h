#pragma once

#include <QWidget>

namespace corvane {

class StoreBandModel;
class Theme;

// The main window's root view: the header with the brand, the storage alert band under it,
// and below them the page of the active tab. The first time it is shown it runs the
// start-up hook (firstShown), and its first paint marks the window as shown (firstPainted).
class ContentView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 52;

    ContentView(const StoreBandModel& band, const Theme& theme, QWidget* parent = nullptr);

    QWidget* header() const { return mHeader; }
    QWidget* alertBand() const { return mBand; }
    // Where the Home page or the active spot goes.
    QWidget* page() const { return mPage; }

signals:
    void firstShown();
    void firstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    QWidget* mHeader = nullptr;
    QWidget* mBand = nullptr;
    QWidget* mPage = nullptr;
    bool mShown = false;
    bool mPainted = false;
};

} // namespace corvane
