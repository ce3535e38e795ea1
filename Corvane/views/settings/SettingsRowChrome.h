#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/views/settings/SettingsRowDivider.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace corvane {

class Theme;

// What every row of a settings card has: its content inset 9 above and below and 14 at the
// sides, across the card's full width, the hairline over its top edge when it has a divider,
// and the wash of a search match behind it.
class SettingsRowChrome : public QWidget {
    Q_OBJECT

public:
    static constexpr int verticalInset = 9;
    static constexpr int horizontalInset = 14;

    SettingsRowChrome(QWidget* content, bool divider, const Theme& theme, QWidget* parent = nullptr);
    ~SettingsRowChrome() override;

    QWidget* content() const { return mContent; }
    // The hairline, while the row has one.
    SettingsRowDivider* divider() const { return mDivider; }
    // A matching row's wash fills the whole row; none paints nothing.
    void setWash(std::optional<NamedColor> wash);
    const std::optional<NamedColor>& wash() const { return mWash; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeDivider();

    QWidget* mContent;
    const Theme& mTheme;
    QPointer<SettingsRowDivider> mDivider;
    std::optional<NamedColor> mWash;
};

} // namespace corvane
