#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QString>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;

namespace corvane {

class Theme;

// The plain-text editor of a spot's notes with simple dash bullets: Return continues a bullet
// or ends the list at an empty one, Tab and Shift-Tab indent and outdent a bullet by two
// spaces, and a wrapped bullet hangs its later lines under the text after "- "; elsewhere Tab
// types a tab, and Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back. Nothing else
// is read into the text: no rich text, no markup, pasted text arrives plain. It writes the
// text through its binding after every change and reports the height its text needs.
class BulletNotesEditor final : public QTextEdit {
    Q_OBJECT

public:
    // A line read as a bullet: up to six spaces, then "- " and anything, or a bare "-".
    struct Bullet {
        int indent = 0;
        // Nothing but spaces and tabs after the marker.
        bool isEmpty = false;

        bool operator==(const Bullet&) const = default;
    };

    static constexpr int maximumIndent = 6;
    // The text's distance from the editor's edges, at scale 1.
    static constexpr double inset = 7;

    // onContentHeight, when given, hears the height the text needs on a later turn of the
    // event loop, whenever it moved by more than half a point.
    BulletNotesEditor(Binding<QString> text, std::function<void(double)> onContentHeight, const Theme& theme,
                      QWidget* parent = nullptr);

    // The height the editor lays one line of notes out in at a workspace scale: the font's
    // line spacing as the text layout rounds it.
    static double lineHeight(double ws);

    // The bullet a line (without its line break) reads as; none for any other line.
    static std::optional<Bullet> bulletLine(const QString& line);

    // Shows the binding's text when it differs from the editor's, as after the caller changed it.
    void refresh();

    // The height the text needs at the editor's width, insets included.
    double contentHeight() const;
    // The last height handed to onContentHeight; -1 before the first.
    double lastPublishedHeight() const { return mLastPublishedHeight; }
    // The inset above and below the text and beside it: 7 × ws, drawn in whole pixels.
    double textInset() const { return inset * mEnv.ws(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Keys that make one undo step while they follow each other.
    enum class Run : std::uint8_t { none, typing, backspacing, deleting };
    struct RunState {
        Run kind = Run::none;
        // Where the cursor stood and how many undo steps there were after the run's last key.
        int position = -1;
        int steps = -1;
    };

    static Run runOf(const QKeyEvent& event);
    void editByKey(QKeyEvent* event);
    bool continueList();
    bool indent();
    bool outdent();
    void showText(const QString& text);
    void textEdited();
    // Sets the font and the insets for the workspace scale; true when either changed.
    bool applyScale();
    void applyColors();
    void restyle();
    void publishHeight();

    Binding<QString> mText;
    std::function<void(double)> mOnContentHeight;
    ControlEnvironment mEnv;
    double mLastPublishedHeight = -1;
    bool mRestyling = false;
    RunState mRun;
};

} // namespace corvane
