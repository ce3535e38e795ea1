#pragma once

#include <QWidget>

namespace corvane {

class Theme;

// A one-pixel horizontal rule in the divider colour, between the rows of a page.
class Divider final : public QWidget {
    Q_OBJECT

public:
    Divider(const Theme& theme, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
};

} // namespace corvane
