#pragma once

#include <QWidget>

namespace corvane {

class Theme;

// A one-pixel horizontal rule in the divider colour, between the rows of a page.
class Divider final : public QWidget {
    Q_OBJECT

public:
    Divider(const Theme& theme, QWidget* parent = nullptr);

    // A faint rule draws at less than full opacity, without an offscreen pass of its own.
    void setOpacity(double opacity);
    double opacity() const { return mOpacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    double mOpacity = 1;
};

} // namespace corvane
