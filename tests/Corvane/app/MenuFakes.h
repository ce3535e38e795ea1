#pragma once

// Stand-ins for the tabs, blocks and undo centre the menus work with, and key presses that take
// the path a real one takes through Qt's shortcut pass.

#include "Corvane/app/MenuServices.h"
#include "Corvane/platform/Preferences.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

// Qt's entry for the shortcut pass of a key press (the one QTest uses), exported by QtGui.
// <QTest> declares it too, with default arguments, which may be given only once.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace menutest {

// Tabs with a number of spot tabs and an optional active one; a new spot becomes the active tab.
class FakeTabs final : public corvane::MenuTabs {
public:
    bool hasActiveSpot() const override { return active >= 0; }
    int spotTabCount() const override { return int(spots.size()); }
    std::optional<corvane::Uuid> newSpot() override
    {
        spots.push_back(corvane::Uuid::random());
        active = int(spots.size()) - 1;
        emit tabsChanged();
        return spots.back();
    }

    void open(int count, int activeIndex)
    {
        for (int i = 0; i < count; ++i)
            spots.push_back(corvane::Uuid::random());
        active = activeIndex;
        emit tabsChanged();
    }

    std::vector<corvane::Uuid> spots;
    int active = -1; // Home
};

// The nine workspace blocks over a preferences domain, with their stored visibility and Reset
// Layout as the block catalogue has them.
class FakeBlocks final : public corvane::MenuBlocks {
public:
    struct Block {
        const char16_t* key;
        const char16_t* title;
        char16_t shortcut;
        bool visible;
        bool folded;
    };
    static constexpr Block blocks[] = {
        {u"blockBoardVisible", u"Board", u'1', true, false},
        {u"blockHandVisible", u"Hand", u'8', true, false},
        {u"blockAnalysisVisible", u"Analysis", u'2', true, false},
        {u"blockFiltersVisible", u"Filters", u'3', true, true},
        {u"blockEquityVisible", u"Equity", u'4', true, false},
        {u"blockDeadVisible", u"Dead Cards", u'5', false, false},
        {u"blockNotesVisible", u"Notes", u'6', true, false},
        {u"blockGroupsVisible", u"Range Adjustments", u'7', true, true},
        {u"blockNextCardVisible", u"Next Card", u'9', true, false},
    };

    explicit FakeBlocks(corvane::Preferences& defaults) : mDefaults(defaults) {}

    QList<Entry> menuOrder() const override
    {
        QList<Entry> entries;
        for (const Block& block : blocks)
            entries.append({QString::fromUtf16(block.key), QString::fromUtf16(block.title), QChar(block.shortcut)});
        return entries;
    }
    bool isVisible(const QString& key) const override
    {
        for (const Block& block : blocks)
            if (key == QString::fromUtf16(block.key))
                return mDefaults.boolean(key).value_or(block.visible);
        return false;
    }
    void setVisible(const QString& key, bool visible) override
    {
        mDefaults.setBoolean(key, visible);
        emit visibilityChanged();
    }
    void resetLayout() override
    {
        for (const Block& block : blocks) {
            const QString key = QString::fromUtf16(block.key);
            mDefaults.setBoolean(key, block.visible);
            mDefaults.remove(key.chopped(7) + QStringLiteral("Folded"));
        }
        mDefaults.remove(QStringLiteral("blockOrder"));
        emit visibilityChanged();
    }

private:
    corvane::Preferences& mDefaults;
};

class FakeUndo final : public corvane::MenuUndo {
public:
    QString undoTitle() const override { return undoText; }
    QString redoTitle() const override { return redoText; }
    void undo() override { ++undos; }
    void redo() override { ++redos; }

    void setTitles(QString undo, QString redo)
    {
        undoText = std::move(undo);
        redoText = std::move(redo);
        emit titlesChanged();
    }

    QString undoText = QStringLiteral("Undo");
    QString redoText = QStringLiteral("Redo");
    int undos = 0;
    int redos = 0;
};

// Shows the window and makes it the active one, as the window manager would on a click.
inline bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    for (int i = 0; i < 5 && !window.isActiveWindow(); ++i)
        QCoreApplication::processEvents();
    return window.isActiveWindow();
}

// A key press in the window as the system delivers it: the shortcut pass first (the focused
// widget and the window may claim the key, else a shortcut takes it), then the press itself
// when nothing took it there.
inline void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers, const QString& text = {},
                  quint32 scanCode = 0)
{
    QWindow* handle = window.windowHandle();
    if (scanCode == 0 && qt_sendShortcutOverrideEvent(handle, 0, key, modifiers, text, false, 1))
        return;
    if (scanCode != 0) {
        // Qt's entry leaves the physical key out, so the override goes as the system sends it
        // (without the shortcut lookup that would follow an unclaimed one).
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0, text);
        override.ignore();
        QCoreApplication::sendEvent(handle, &override);
    }
    QKeyEvent down(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(handle, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(handle, &up);
}

} // namespace menutest
