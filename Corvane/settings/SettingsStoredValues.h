#pragma once

#include <QString>

namespace corvane {

class Preferences;

// The thirteen preferences the settings panes bind, read from and written to the preferences
// domain at once. A key that holds nothing readable gives its default: the nine Analysis ones
// are the catalogue's.
class SettingsStoredValues {
public:
    explicit SettingsStoredValues(Preferences& defaults) : mDefaults(defaults) {}

    QString cellColorRaw() const;
    void setCellColorRaw(const QString& raw);
    bool showBars() const;
    void setShowBars(bool on);
    QString hcRows() const;
    void setHcRows(const QString& raw);
    bool showPocketPair() const;
    void setShowPocketPair(bool on);
    bool showBackdoorOnly() const;
    void setShowBackdoorOnly(bool on);
    bool showDrawHistory() const;
    void setShowDrawHistory(bool on);
    QString hcPlacement() const;
    void setHcPlacement(const QString& raw);
    QString bdPlacement() const;
    void setBdPlacement(const QString& raw);
    bool showBoardPlays() const;
    void setShowBoardPlays(bool on);
    bool showPairedBreakdown() const;
    void setShowPairedBreakdown(bool on);
    bool showAutoTags() const;
    void setShowAutoTags(bool on);
    QString startsWithRaw() const;
    void setStartsWithRaw(const QString& raw);
    QString tagSortRaw() const;
    void setTagSortRaw(const QString& raw);

    Preferences& defaults() const { return mDefaults; }

    // Any of the nine Analysis preferences by its key, the catalogue's default when unreadable.
    bool analysisFlag(const char* key) const;
    QString analysisText(const char* key) const;

private:
    bool flag(const QString& key, bool fallback) const;
    QString text(const QString& key, const QString& fallback) const;

    Preferences& mDefaults;
};

} // namespace corvane
