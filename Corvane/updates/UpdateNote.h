#pragma once

#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/app/ToastSpec.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace corvane {

// What a card about versions says: the update offer and the note after an update.
struct UpdateNote {
    // The most notes a card lists.
    static constexpr qsizetype newsLimit = 3;

    QString title;
    QString subtitle;
    // The "What’s new" lines; none leaves the card without its news.
    QStringList news;
    std::optional<QString> caption;

    // "Corvane is now 1.3", "Updated from 1.2.", at most the first three notes, no caption.
    // The texts are the versions as recorded, not as parsed.
    static UpdateNote afterUpdate(const QString& running, const QString& previous, const QStringList& notes);

    bool operator==(const UpdateNote&) const = default;
};

// What the first launch after an update shows: a note when the program read the running
// version's notes before the update, otherwise a toast naming the running version.
struct AfterUpdate {
    std::variant<UpdateNote, ToastSpec> shown;

    // Nothing unless both versions are given, both parse and the previous one is below the
    // running one: a first launch, the same version written two ways, or a downgrade say
    // nothing.
    static std::optional<AfterUpdate> decide(const std::optional<QString>& previous,
                                             const std::optional<QString>& running,
                                             const std::optional<ReleaseInfo>& release);

    bool operator==(const AfterUpdate&) const = default;
};

// The up-to-date answer's message: "Corvane 1.3 is the newest version.", or without a version
// "Corvane is the newest version."
QString newestVersionMessage(const std::optional<QString>& running);

} // namespace corvane
