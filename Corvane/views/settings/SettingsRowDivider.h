#pragma once

#include <QWidget>

namespace corvane {

class Theme;

// The hairline between two rows of a settings card: 1 tall, inset 14 from both sides of the
// row below it and laid over the last line of the row above. Over a card's first row it lies
// outside the card, which cuts it off.
class SettingsRowDivider final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsRowDivider(const Theme& theme, QWidget* parent = nullptr);

    static constexpr int inset = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
};

} // namespace corvane
