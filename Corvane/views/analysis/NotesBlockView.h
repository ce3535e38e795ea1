#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvane {

class BulletNotesEditor;
class SpotSession;
class Theme;

// The Notes block's content: a soft rounded well holding the spot's notes, or any text behind a
// binding, in the bullet notes editor. Every keystroke sets the notes. The well grows with its
// text from 76 × ws up to twelve lines and the editor's insets, then the editor scrolls; while
// the block fills its column the well takes whatever height it is given. An empty note shows "Notes for this spot".
class NotesBlockView final : public QWidget {
    Q_OBJECT

public:
    // At scale 1.
    static constexpr double minimumHeight = 76;
    static constexpr double topPadding = 2;
    static constexpr double cornerRadius = 8;
    static constexpr int shownLines = 12;

    NotesBlockView(SpotSession& session, const Theme& theme, QWidget* parent = nullptr);
    // The same well over a text its caller keeps; the caller refreshes the editor after
    // changing the text itself.
    NotesBlockView(Binding<QString> notes, const Theme& theme, QWidget* parent = nullptr);

    static QString placeholderText();

    bool fills() const { return mFills; }
    void setFills(bool fills);

    // The editor's report of its text's height; a change of half a point or less is ignored.
    void updateContentHeight(double height);
    // The height last taken from the editor; 0 before its first report.
    double contentHeight() const { return mContentHeight; }
    // The well's height while it does not fill.
    double wellHeight() const;
    // The same for a reported text height, a line height and a scale: from 76 × ws up to twelve
    // lines and the editor's insets, 76 × ws before any report or where twelve lines are less.
    static double wellHeight(double contentHeight, double lineHeight, double ws);
    // The height of one line of notes.
    double lineHeight() const;

    BulletNotesEditor& editor() const { return *mEditor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF wellRect() const;
    void place();

    ControlEnvironment mEnv;
    BulletNotesEditor* mEditor = nullptr;
    double mContentHeight = 0;
    bool mFills = false;
};

} // namespace corvane
