#pragma once

#include <QString>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace corvane {

class SettingsText;
class Theme;

// One pane of the settings window: its title in a fixed bar 50 tall over a scrolling column of
// the pane's sections, 18 apart, all on the canvas colour. The column paints the lifted surface
// of every section card in it.
class SettingsPaneFrame final : public QWidget {
    Q_OBJECT

public:
    static constexpr int titleBarHeight = 50;
    static constexpr int inset = 24;
    static constexpr int topInset = 2;
    static constexpr int sectionSpacing = 18;

    SettingsPaneFrame(const QString& title, const Theme& theme, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    SettingsText* title() const { return mTitle; }
    QWidget* titleBar() const { return mTitleBar; }
    QScrollArea* scrollArea() const { return mScroll; }
    // The column the pane's content goes in.
    QWidget* column() const { return mColumn; }

    // Adds a piece of content (a section, a note) under the others.
    void addContent(QWidget* piece);
    // Removes and deletes every piece of content.
    void clearContent();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    QWidget* mTitleBar;
    SettingsText* mTitle;
    QScrollArea* mScroll;
    QWidget* mColumn;
    QVBoxLayout* mPieces;
};

} // namespace corvane
