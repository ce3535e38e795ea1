#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/analysis/BoardGhosts.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/HandBlockContent.h"

#include <optional>

namespace corvane {

// The line beside the board that says at which street the replay cursor stands while the
// board shows only part of the played hand's: "at the turn". Nothing without a hand, without
// a cursor, or with the whole board dealt at the cursor.
class BoardCursorNote final : public QWidget {
    Q_OBJECT

public:
    explicit BoardCursorNote(const Theme& theme, QWidget* parent = nullptr);

    // What the board's ghost cards and this note read of the played hand; none without one.
    static std::optional<BoardGhosts::Plan> ghostPlan(const std::optional<HandBlockContent>& hand);
    static std::optional<QString> phrase(const std::optional<HandBlockContent>& hand);

    // Shows the phrase of the hand, or hides.
    void setContent(const std::optional<HandBlockContent>& hand);
    const QString& text() const { return mText; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mText;
    ControlEnvironment mEnv;
};

} // namespace corvane
