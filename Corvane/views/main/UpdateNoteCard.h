#pragma once

#include "Corvane/updates/UpdateNote.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace corvane {

class Theme;

// One line of a card's news: the bullet in a column of its own, the line wrapping under
// itself. The bullet is drawn, so a screen reader reads the line alone.
class UpdateNewsLine final : public QWidget {
    Q_OBJECT

public:
    static constexpr int bulletColumn = 16;

    UpdateNewsLine(const QString& text, const Theme& theme, QWidget* parent = nullptr);

    QLabel* text() const { return mText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* mText;
    const Theme& mTheme;
};

// The card of every note about versions: the title over the subtitle, the news under an
// upper-case "What’s new", a caption, and the buttons at the trailing end. It is 330 wide and
// as tall as its wrapped texts need; it draws no surface, the panel around it does. Every text
// from the feed is plain text.
class UpdateNoteCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 330;
    static constexpr int insetTop = 16;
    static constexpr int insetLeading = 16;
    static constexpr int insetBottom = 14;
    static constexpr int insetTrailing = 16;
    static constexpr int partSpacing = 12;
    static constexpr int headerSpacing = 2;
    static constexpr int newsSpacing = 6;
    static constexpr int lineSpacing = 3;
    static constexpr int buttonSpacing = 8;

    // The buttons in order, taken over by the card.
    UpdateNoteCard(const UpdateNote& note, const std::vector<QWidget*>& buttons, const Theme& theme,
                   QWidget* parent = nullptr);

    QLabel* title() const { return mTitle; }
    QLabel* subtitle() const { return mSubtitle; }
    // None without news.
    QLabel* newsHeading() const { return mNewsHeading; }
    const std::vector<UpdateNewsLine*>& newsLines() const { return mNewsLines; }
    // None without a caption.
    QLabel* caption() const { return mCaption; }
    QWidget* buttonRow() const { return mButtons; }

private:
    QLabel* mTitle = nullptr;
    QLabel* mSubtitle = nullptr;
    QLabel* mNewsHeading = nullptr;
    std::vector<UpdateNewsLine*> mNewsLines;
    QLabel* mCaption = nullptr;
    QWidget* mButtons = nullptr;
};

} // namespace corvane
