#pragma once

#include <QString>

#include <optional>

namespace corvane {

// What the About dialog shows: the name, the version, the build in parentheses, the credits.
struct AboutPanelOptions {
    QString applicationName;
    std::optional<QString> applicationVersion;
    std::optional<QString> version;
    QString credits;

    bool operator==(const AboutPanelOptions&) const = default;
};

// The program's version text, shared by the header lockup, the About dialog, the feedback
// mail and the update checker.
struct AppVersionLabel {
    std::optional<QString> version;
    std::optional<QString> build;

    // Trims both values of white space and line breaks; an empty one counts as absent.
    static AppVersionLabel from(const QString& version, const QString& build);

    // The label of the running program, from the version and build number it was built with.
    static const AppVersionLabel& current();

    // "Corvane 1.2 (34) · Beta"; without a version "Corvane · Beta".
    QString text() const;

    AboutPanelOptions aboutPanelOptions() const;

    bool operator==(const AppVersionLabel&) const = default;
};

} // namespace corvane
