#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/hands/AliasRenamePop.h"
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/HandBlockViewMode.h"
#include "Corvane/hands/HandRail.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/spots/HandManualEdit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace corvane {

class AliasRenamePopover;
class AppSettings;
class HandCardPickerView;
class HandEntryForm;
class InWindowPanelAnchor;
class CommandBus;
class HandFeltV4View;
class HandRailView;
class HandLineRowView;
class HandPlayerLabel;
class HandStreetRowView;
class MacTextField;
class PlayedHandStore;
class Preferences;
class PushButton;
class SegmentedControl;
class SpotSession;
class SpotStore;
class Theme;
class ToastHost;

// The switch on the Hand block's title row that shows the action strip under the cast strip,
// app-wide: "action strip" in a capsule, accent while on.
class ActionStripSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    inline static const QString help = QStringLiteral("Show the hand's action strip under the cast strip (app-wide)");

    ActionStripSwitch(Binding<bool> isOn, const Theme& theme, QWidget* parent = nullptr);

    // Shows what the binding holds now.
    void refresh();

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Binding<bool> mIsOn;
    ControlEnvironment mEnv;
};

// The workspace's Hand block body: the meta line, the tournament's context note, the mode row
// and the played hand as text rows, the felt table or short lines; its title-row accessory
// holds "Edit" or "Resume" for a hand entered by hand and the action-strip switch. It reads
// the content afresh at each refresh and in every action and keeps none of it. Clicking a
// street moves the spot's replay cursor.
//
// The replay cursor: the point of the played hand the workspace looks at, a street and a flat
// action index kept in the spot's stored replay. Every view that moves it (the block's rows and
// rail, the action strip, the Board block's ghost cards) goes through the two static setters,
// which write the stored cursor when it changed (saved as "set replay cursor", no undo step)
// and put the board known at that point on the spot. A spot that is not stored, is missing or
// has no replay keeps its cursor and its board.
class HandBlockView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        SpotSession& session;
        SpotStore& store;
        Preferences& defaults;
        CommandBus& bus;
        const AppSettings& settings;
        // The spot's played hand as its reader holds it now.
        std::function<std::optional<HandBlockContent>()> content;
    };

    inline static const QString stripShownKey = QStringLiteral("handActionStripShown");
    inline static const QString noteLabel = QStringLiteral("Context note");
    inline static const QString notePrompt = QStringLiteral("context note — e.g. ITM soon, table tough…");

    HandBlockView(Inputs inputs, const Theme& theme, QWidget* parent = nullptr);
    ~HandBlockView() override;

    // The cursor on the last action at or before the street; none clears it and shows the
    // whole board.
    static void setReplayCursor(std::optional<HHStreet> street, const SpotReplayStore::Plan& plan, SpotSession& session,
                                PlayedHandStore& store);
    // The cursor on the action at the flat index over all streets; none, a negative index or
    // one past the last action clears it.
    static void setReplayCursor(std::optional<std::int64_t> actionIndex, const SpotReplayStore::Plan& plan,
                                SpotSession& session, PlayedHandStore& store);
    // The cursor at a step of the rail: the step's street and its action
    // (HandRail::cursorAction), so that seeding finds the step again.
    static void setReplayCursor(std::optional<HHStreet> street, std::optional<std::int64_t> action,
                                const SpotReplayStore::Plan& plan, SpotSession& session, PlayedHandStore& store);

    // The street-title column's width at a scale: the widest of the street titles, "SHOWDOWN"
    // and "HAND OVER" in the street label style, rounded up.
    static double streetLabelWidth(double ws);

    // The accessory for the block's title row; the card that shows it takes it.
    QWidget* accessory() const { return mAccessory; }
    // Reads the content again and shows it; unchanged content redraws nothing.
    void refresh();
    // Puts the hand on the clipboard as text (one line in line mode) and shows "Copied".
    void copy();

    HandBlockViewMode mode() const { return mMode; }
    const ToastSlot& toast() const { return mToast; }
    const std::optional<AliasRenamePop::State>& renamePop() const { return mRenamePop; }
    const std::optional<HandManualEdit::Target>& picking() const { return mPicking; }
    // Opens the card picker on the target over the block; none closes it.
    void setPicking(std::optional<HandManualEdit::Target> target);
    InWindowPanelAnchor* pickerAnchor() const { return mPickerAnchor; }
    // The picker while it is open.
    HandCardPickerView* picker() const;
    const HandRailPosition& rail() const { return mRail; }
    const QString& noteText() const { return mNoteText; }
    // Whether the hand-entry form stands in the body in place of the played hand.
    bool showsEntryForm() const { return mEntryForm; }

    PushButton* editButton() const { return mEdit; }
    ActionStripSwitch* stripSwitch() const { return mStripSwitch; }
    QWidget* metaLine() const { return mMeta; }
    MacTextField* noteField() const { return mNote; }
    SegmentedControl* modeControl() const { return mModeControl; }
    PushButton* expandButton() const { return mExpand; }
    PushButton* copyButton() const { return mCopy; }
    ToastHost* toastHost() const { return mToastHost; }
    HandEntryForm* entryForm() const { return mEntry; }
    // The slot the entry form, or the felt table, fills.
    QWidget* entrySlot() const { return mEntrySlot; }
    QWidget* tableSlot() const { return mTableSlot; }
    // The felt and the rail of the table mode; null before the first played hand.
    HandFeltV4View* felt() const { return mFelt; }
    HandRailView* railView() const { return mRailView; }
    const std::vector<HandStreetRowView*>& textRows() const { return mTextRows; }
    const std::vector<HandLineRowView*>& lineRows() const { return mLineRows; }
    AliasRenamePopover* renamePopover(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void show(const std::optional<HandBlockContent>& content);
    void showPlayed(const HandBlockContent& content);
    // Whether the rows built show the content's rows as they are, whatever the cursor.
    bool rowsShow(const HandBlockContent& content) const;
    void rebuildRows(const HandBlockContent& content, int current);
    void showTable(const HandBlockContent& content);
    void railMoved(std::int64_t from, std::int64_t to);
    void clearRows();
    void applyMode();
    void chooseMode(HandBlockViewMode mode);
    void storeNote(const QString& text);
    void moveCursor(std::optional<HHStreet> street);
    void placeToast();
    void applyScale();
    // The hand as stored now, which a pick changes before the reader reads it again; the
    // content's plan when the spot has no stored replay.
    std::optional<SpotReplayStore::Plan> currentPlan() const;
    QWidget* makePicker();

    Inputs mInputs;
    ControlEnvironment mEnv;
    HandBlockViewMode mMode = HandBlockViewMode::text;
    QString mNoteText;
    ToastSlot mToast;
    std::optional<AliasRenamePop::State> mRenamePop;
    HandRailPosition mRail;
    std::optional<HandManualEdit::Target> mPicking;
    // The content last shown; none before the first.
    std::optional<std::optional<HandBlockContent>> mShown;
    bool mEntryForm = false;

    QWidget* mAccessory = nullptr;
    HandEntryForm* mEntry = nullptr;
    InWindowPanelAnchor* mPickerAnchor = nullptr;
    QPointer<QWidget> mPicker;
    PushButton* mEdit = nullptr;
    ActionStripSwitch* mStripSwitch = nullptr;
    QVBoxLayout* mColumn = nullptr;
    QWidget* mPlayed = nullptr;
    QVBoxLayout* mPlayedColumn = nullptr;
    QWidget* mMeta = nullptr;
    MacTextField* mNote = nullptr;
    QWidget* mModeRow = nullptr;
    SegmentedControl* mModeControl = nullptr;
    PushButton* mExpand = nullptr;
    PushButton* mCopy = nullptr;
    QWidget* mEntrySlot = nullptr;
    QWidget* mTableSlot = nullptr;
    HandFeltV4View* mFelt = nullptr;
    HandRailView* mRailView = nullptr;
    std::vector<HandStreetRowView*> mTextRows;
    std::vector<HandLineRowView*> mLineRows;
    std::vector<AliasRenamePopover*> mRenamePopovers;
    ToastHost* mToastHost = nullptr;
};

} // namespace corvane
