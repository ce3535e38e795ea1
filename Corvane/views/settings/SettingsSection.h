#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace corvane {

class SettingsCard;
class SettingsText;
class Theme;

// A group of settings: an optional header (the title in capitals and an accessory at its right
// end), the card of its rows, and an optional footer under the card. What a section lacks takes
// no room.
class SettingsSection final : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerMinimumHeight = 20;
    static constexpr int headerInset = 2;
    static constexpr int gap = 6;
    static constexpr int footerInset = 14;

    // A footer text is set in the caption style and wraps.
    SettingsSection(const std::optional<QString>& title, const std::vector<QWidget*>& rows, QWidget* accessory,
                    QWidget* footer, const Theme& theme, QWidget* parent = nullptr);

    static QWidget* footerText(const QString& text, const Theme& theme);

    // The title as given.
    const std::optional<QString>& title() const { return mTitle; }
    QWidget* header() const { return mHeader; }
    SettingsText* headerTitle() const { return mHeaderTitle; }
    SettingsCard* card() const { return mCard; }
    QWidget* footer() const { return mFooter; }

private:
    std::optional<QString> mTitle;
    QWidget* mHeader = nullptr;
    SettingsText* mHeaderTitle = nullptr;
    SettingsCard* mCard = nullptr;
    QWidget* mFooter = nullptr;
};

} // namespace corvane
