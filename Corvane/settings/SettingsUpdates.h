#pragma once

#include "Corvane/app/Confirmation.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>

namespace corvane {

class UpdateChecker;

// What the Updates card of the settings window shows, drawn afresh from the checker.
struct SettingsUpdatesState {
    // The version row's trailing end: a newer version and its download, the check button, or
    // the word that a check runs.
    struct VersionEnd {
        enum class Kind : std::uint8_t { ready, checkNow, checking };

        Kind kind = Kind::checkNow;
        QString version; // for ready only

        bool operator==(const VersionEnd&) const = default;
    };

    std::optional<QString> version;
    VersionEnd end;
    // "Last checked today at 2:05 PM."; none when the feed was never read.
    std::optional<QString> lastChecked;

    // "Checking…" while any user's check runs; a newer version, put off or not; else the button.
    static SettingsUpdatesState of(const UpdateChecker& updates, const QDateTime& now, const QTimeZone& zone);

    // A time in the zone as English words in the middle of a sentence: "today at 2:05 PM",
    // "yesterday at 9:30 AM", "May 1, 2024 at 9:30 AM".
    static QString dateText(const QDateTime& when, const QDateTime& now, const QTimeZone& zone);

    bool operator==(const SettingsUpdatesState&) const = default;
};

// The model behind the Updates card: runs a check the card starts and keeps its answer for
// the settings window's alert. Unlike the Help menu's check it leaves a version put off as it
// is and never opens the offer. It lives as long as the settings window's view.
class SettingsUpdates final : public QObject {
    Q_OBJECT

public:
    explicit SettingsUpdates(UpdateChecker& updates, QObject* parent = nullptr);

    UpdateChecker* updates() const { return mUpdates; }
    const std::optional<Confirmation>& answer() const { return mAnswer; }
    void clearAnswer();

    // Nothing while any user's check runs.
    void check();

signals:
    void answerChanged();

private:
    void setAnswer(std::optional<Confirmation> answer);

    QPointer<UpdateChecker> mUpdates;
    std::optional<Confirmation> mAnswer;
};

} // namespace corvane
