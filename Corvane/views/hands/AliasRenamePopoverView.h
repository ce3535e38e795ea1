#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/AliasRenamePop.h"
#include "Corvane/hands/HandBlockDisplay.h"

#include <functional>
#include <memory>
#include <optional>

class QTextLayout;

namespace corvane {

class InWindowPanelAnchor;
class MacTextField;
class PlayedHandStore;
class Theme;

// The explanation under the label field: "Sticks to BTN across the session. …" with the
// position in semibold, wrapping at its widest width. Plain text throughout.
class AliasRenameNote final : public QWidget {
    Q_OBJECT

public:
    // Points before the scale.
    static constexpr double maxWidth = 180;

    AliasRenameNote(QString position, const Theme& theme, QWidget* parent = nullptr);

    static QString textFor(const QString& position);
    const QString& text() const { return mText; }
    // Where the position stands in the text.
    int positionStart() const;
    int positionLength() const { return int(mPosition.size()); }
    double ws() const { return mEnv.ws(); }
    double lineHeight() const;
    // The lines the text takes at a width.
    int lineCount(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QTextLayout> layOut(double width) const;

    QString mPosition;
    QString mText;
    ControlEnvironment mEnv;
};

// The small form in which the user labels an imported player: a "Player label" field that
// opens with the stored label and the keyboard focus, and the note of what the label does.
// Return stores the label for the player's source (cut to labelLimit characters as the user
// sees them; only white space removes it) and closes; any other way of closing drops it.
class AliasRenamePopoverView final : public QWidget {
    Q_OBJECT

public:
    inline static const QString fieldLabel = QStringLiteral("Player label");
    inline static const QString prompt = QStringLiteral("Label this player");
    // Points before the scale.
    static constexpr double fieldWidth = 150;
    static constexpr double spacing = 5;
    static constexpr double verticalPadding = 9;
    static constexpr double sidePadding = 10;
    // Grapheme clusters a stored label keeps: a pasted page would widen every pill and seat.
    static constexpr int labelLimit = 40;

    AliasRenamePopoverView(HandBlockDisplay::AliasRenameTarget target, std::function<void()> onClose,
                           PlayedHandStore& store, const Theme& theme, QWidget* parent = nullptr);

    const HandBlockDisplay::AliasRenameTarget& target() const { return mTarget; }
    const QString& draft() const { return mDraft; }
    MacTextField* field() const { return mField; }
    AliasRenameNote* note() const { return mNote; }
    double ws() const { return mEnv.ws(); }

    // Stores the draft for the player and closes.
    void commit();

    // The text cut after its first labelLimit grapheme clusters.
    static QString cutLabel(const QString& text);

private:
    HandBlockDisplay::AliasRenameTarget mTarget;
    std::function<void()> mOnClose;
    PlayedHandStore& mStore;
    ControlEnvironment mEnv;
    QString mDraft;
    MacTextField* mField = nullptr;
    AliasRenameNote* mNote = nullptr;
};

// The alias popover of one label among several that share a view's state: shown while the
// state holds this label's key, anchored to the label with its arrow at the bottom. Escape or
// a click outside clears the state when it is still this label's. The view calls sync() after
// it changes the state.
class AliasRenamePopover final : public QObject {
    Q_OBJECT

public:
    using State = std::optional<AliasRenamePop::State>;

    AliasRenamePopover(QWidget* label, QString key, Binding<State> state, PlayedHandStore& store, const Theme& theme);

    const QString& key() const { return mKey; }
    // Opens or closes the popover by the state.
    void sync();
    bool isShown() const;
    InWindowPanelAnchor* anchor() const { return mAnchor; }
    // The open form; null while closed.
    AliasRenamePopoverView* view() const;

private:
    bool wanted() const;

    QPointer<QWidget> mLabel;
    QString mKey;
    Binding<State> mState;
    PlayedHandStore& mStore;
    const Theme& mTheme;
    InWindowPanelAnchor* mAnchor = nullptr;
};

// Attaches the alias popover to the label under the key; the popover lives as long as the label.
AliasRenamePopover* aliasRenamePopover(QWidget* label, const QString& key, Binding<AliasRenamePopover::State> state,
                                       PlayedHandStore& store, const Theme& theme);

} // namespace corvane
