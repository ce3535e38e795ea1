#pragma once

#include "Corvane/components/design/Palette.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvane {

class MacToggle;
class SettingsText;
class Theme;
template<typename T>
struct Binding;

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

// One setting on a card: its title, an optional caption under it that wraps, and its control
// at its own size on the right. A row that is not enabled dims its words, never its control.
class SettingsRow final : public SettingsRowChrome {
    Q_OBJECT

public:
    static constexpr int minimumHeight = 22;
    static constexpr double disabledOpacity = 0.45;

    SettingsRow(const QString& title, const std::optional<QString>& caption, bool isEnabled, QWidget* control,
                const Theme& theme, QWidget* parent = nullptr);

    SettingsText* title() const { return mTitle; }
    SettingsText* caption() const { return mCaption; }
    QWidget* labels() const { return mLabels; }
    QWidget* control() const { return mControl; }
    // The opacity of the title and caption.
    double labelOpacity() const;
    // Dims the words of a row that is not enabled, or shows them in full again.
    void setRowEnabled(bool isEnabled);

private:
    SettingsText* mTitle = nullptr;
    SettingsText* mCaption = nullptr;
    QWidget* mLabels = nullptr;
    QWidget* mControl = nullptr;
};

// The switch of a settings row: regular size, enabled unless it is given why not; the row shows
// the title and caption, the switch carries them for a screen reader.
MacToggle* settingsRowSwitch(const QString& title, const std::optional<QString>& caption, Binding<bool> binding,
                             const Theme& theme, const std::optional<QString>& whyDisabled = std::nullopt);

} // namespace corvane
