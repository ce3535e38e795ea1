#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The name typed into a save sheet and the problem shown under it. The problem is set only by
// a refused save and goes with the next change of the text, so editing the name clears it.
class SaveSheetName {
public:
    explicit SaveSheetName(QString text = {}) : mText(std::move(text)) {}

    const QString& text() const { return mText; }
    // A text other than the current one clears the problem; the same text keeps it.
    void setText(const QString& text)
    {
        if (text == mText)
            return;
        mText = text;
        mProblem.reset();
    }

    const std::optional<QString>& problem() const { return mProblem; }
    void setProblem(std::optional<QString> problem) { mProblem = std::move(problem); }

    bool operator==(const SaveSheetName&) const = default;

private:
    QString mText;
    std::optional<QString> mProblem;
};

} // namespace corvane
