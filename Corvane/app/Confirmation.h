#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace corvane {

// A question that needs an answer before something happens. Models publish one; the view
// shows it as the standard alert and routes the chosen answer back.
struct Confirmation {
    struct Answer {
        enum class Role : std::uint8_t { plain, destructive, cancel };

        QString title;
        Role role = Role::plain;

        bool operator==(const Answer&) const = default;
    };

    // What a question is about: a name, a counted noun, or a name and what it holds.
    struct Name {
        QString name;
    };
    struct Count {
        std::int64_t count = 0;
        QString noun;
    };
    struct NameAndCount {
        QString name;
        std::int64_t count = 0;
        QString noun;
    };
    using Subject = std::variant<Name, Count, NameAndCount>;

    QString question;
    std::optional<QString> message;
    QList<Answer> answers;

    // “River study”, "3 spots", “Turn study” and its 3 spots (the name alone below a count of 1).
    static QString subjectText(const Subject& subject);

    bool operator==(const Confirmation&) const = default;
};

} // namespace corvane
