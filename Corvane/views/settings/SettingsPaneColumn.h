#pragma once

#include <QWidget>

namespace corvane {

class Theme;

// The pane's column: transparent, with the surfaces of its cards painted under them, and
// repainted whenever a card moves or changes size.
class SettingsPaneColumn final : public QWidget {
public:
    SettingsPaneColumn(const Theme& theme, QWidget* parent);

    void watch(QWidget* piece);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
};

} // namespace corvane
