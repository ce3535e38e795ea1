#pragma once

#include "Corvane/app/HeardFrom.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace corvane {

class Preferences;

// The first-launch sheet's model: which page it is on, the domain its answer goes to and the
// action that opens a web address.
class FirstLaunch final : public QObject {
    Q_OBJECT

public:
    enum class Step : std::uint8_t { welcome, question, closed };
    using UrlOpener = std::function<void(const QUrl&)>;

    FirstLaunch(Step step, Preferences& defaults, UrlOpener openURL, QObject* parent = nullptr);

    Step step() const { return mStep; }
    // Moves the sheet to a page; closed finishes it.
    void setStep(Step step);
    Preferences& defaults() const { return mDefaults; }
    // The answer to where the user heard of the program (skipped for Escape): the sheet is no
    // longer owed and closes.
    void answer(HeardFrom heardFrom);
    // What records the answer for usage analytics and ends the wait for it; without one the
    // answer only ends the wait.
    void setFinishFirstLaunch(std::function<void(HeardFrom)> finish) { mFinishFirstLaunch = std::move(finish); }
    const std::optional<HeardFrom>& answered() const { return mAnswered; }
    void openURL(const QUrl& url) const;

    // Keys whose presence shows that the program has run for this user before.
    static const std::array<QString, 6>& existingUserKeys();

    // Whether the sheet is owed: the stored answer when there is one; otherwise due exactly
    // when no file exists at storeURL and none of the existing-user keys is present, an answer
    // that is then stored under "firstLaunchSheetPending".
    static bool isSheetPending(const std::filesystem::path& storeURL, Preferences& defaults);

signals:
    void stepChanged(corvane::FirstLaunch::Step step);

private:
    Step mStep;
    Preferences& mDefaults;
    UrlOpener mOpenURL;
    std::optional<HeardFrom> mAnswered;
    std::function<void(HeardFrom)> mFinishFirstLaunch;
};

} // namespace corvane
