#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace corvane {

class PushButton;
class Theme;

// The Shortcuts sheet's content: the title and Done, then the list's two columns side by side,
// each group under its upper-cased title, each row its keys in a 156-wide column and what they
// do beside them. 760 wide and drawn at scale 1 whatever the workspace's zoom. Done closes the
// panel it is in.
class ShortcutsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 760;
    static constexpr int keysWidth = 156;

    explicit ShortcutsView(const Theme& theme, QWidget* parent = nullptr);

    PushButton* doneButton() const { return mDone; }
    const QList<QLabel*>& groupTitles() const { return mGroupTitles; }
    const QList<QLabel*>& keyLabels() const { return mKeys; }
    const QList<QLabel*>& whatLabels() const { return mWhat; }
    // The two columns, left to right.
    const QList<QWidget*>& columns() const { return mColumns; }

private:
    PushButton* mDone = nullptr;
    QList<QLabel*> mGroupTitles;
    QList<QLabel*> mKeys;
    QList<QLabel*> mWhat;
    QList<QWidget*> mColumns;
};

} // namespace corvane
