#pragma once

#include "Corvane/hands/HandSetupEditor.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <functional>
#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace corvane {

class HandSetupFelt;
struct NamedColor;
class HandSetupSeatChip;
class MacTextField;
class PushButton;
class Theme;
struct TypeStyle;

// The window-modal sheet "New hand" that sets up a hand to be entered by hand: the table size,
// one stack for everyone with exceptions per seat, the ante and who posts it, and Hero's seat,
// picked on the felt. Its fields are views of the editor's setup: Return in a field, a focus
// change between or out of them, the stepper, the switch, a seat click and "Start hand" commit
// what was typed, and a text the setup refuses goes back. "Start hand" closes the sheet and then
// hands the setup on; "Cancel" and Escape only close it. Sized at the workspace scale of its
// parent when it is made.
class HandEntrySetupSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr double sheetWidth = 560;

    HandEntrySetupSheet(int initialHanded, std::function<void(const HandEntrySetup::Setup&)> onStart,
                        const Theme& theme, QWidget* parent = nullptr);
    ~HandEntrySetupSheet() override;

    const HandSetupEditor& editor() const { return mEditor; }
    double ws() const { return mWs; }

    QAbstractButton* fewerButton() const { return mFewer; }
    QAbstractButton* moreButton() const { return mMore; }
    QLabel* sizeLabel() const { return mSize; }
    MacTextField* anteField() const { return mAnte; }
    QAbstractButton* bigBlindSegment() const { return mBigBlind; }
    QAbstractButton* perPlayerSegment() const { return mPerPlayer; }
    MacTextField* stackField() const { return mStack; }
    QLabel* heroLabel() const { return mHero; }
    HandSetupFelt* felt() const { return mFelt; }
    // The chip of a position at the current table; none for another.
    HandSetupSeatChip* chip(const std::string& position) const;
    PushButton* cancelButton() const { return mCancel; }
    PushButton* startButton() const { return mStart; }

private:
    QWidget* makeHeader();
    QWidget* makeForm();
    QWidget* makeButtonRow();
    QLabel* text(const QString& text, const TypeStyle& style, QFont::Weight weight, const NamedColor& color);
    bool isField(const QWidget* widget) const;
    void focusMoved(QWidget* old, QWidget* now);
    // The editor's operation, then every control from the setup.
    void run(const std::function<void()>& operation);
    void refresh();
    void orderTabs();

    const Theme& mTheme;
    double mWs;
    HandSetupEditor mEditor;
    QMetaObject::Connection mFocusConnection;
    bool mStarting = false;
    bool mRefreshing = false;
    QAbstractButton* mFewer = nullptr;
    QAbstractButton* mMore = nullptr;
    QLabel* mSize = nullptr;
    MacTextField* mAnte = nullptr;
    QAbstractButton* mBigBlind = nullptr;
    QAbstractButton* mPerPlayer = nullptr;
    MacTextField* mStack = nullptr;
    QLabel* mHero = nullptr;
    HandSetupFelt* mFelt = nullptr;
    PushButton* mCancel = nullptr;
    PushButton* mStart = nullptr;
};

} // namespace corvane
