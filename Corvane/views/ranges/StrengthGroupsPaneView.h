#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QLayout>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/Palette.h"
#include "Corvane/ranges/StrengthGroupsPaneContent.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

class PopUpButton;
class Preferences;
class PushButton;
class StrengthGroupsGridView;
class Theme;

// The grid and the list column of the Strength Groups pane: the list beside the grid when its
// ideal width fits the offered width after the pane grid and its gap, else under the grid.
class StrengthGroupsCardLayout final : public QLayout {
public:
    static constexpr int gap = 14;
    // The pane grid's width and the gap, whatever the grid measures.
    static constexpr int besideFrom = 349 + gap;

    struct Placement {
        QRect list;
        int height = 0;
    };
    // listHeight answers the list column's height at a width.
    static Placement place(QSize grid, int listIdeal, int width, const std::function<int(int)>& listHeight);

    using QLayout::QLayout;
    ~StrengthGroupsCardLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(mItems.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    std::optional<Placement> placeAt(int width) const;

    std::vector<QLayoutItem*> mItems;
};

// The group list: a header line, then one line per group and the remainder, each with its
// swatch, name and combinations, its range as tooltip.
class StrengthGroupsList final : public QWidget {
    Q_OBJECT

public:
    StrengthGroupsList(const Theme& theme, QWidget* parent = nullptr);

    void setRows(const std::vector<StrengthGroupsPaneContent::Row>& rows);
    // The lines in order, the remainder last.
    const std::vector<QWidget*>& lines() const { return mLines; }

private:
    const Theme& mTheme;
    std::vector<QWidget*> mLines;
};

// The Strength Groups pane of the Settings window: the preset pop-up, the grid beside or under
// the group list with "Edit Groups…", and the footer line. Its sizes are points. It reads the
// stored groups again whenever "preflopStrengthGroups" changes to another text, and choosing a
// preset writes them, with no undo step.
class StrengthGroupsPaneView final : public QWidget {
    Q_OBJECT

public:
    // foundWash: the settings search's match colour, drawn behind the Preset row while given.
    StrengthGroupsPaneView(Preferences& defaults, std::function<void()> editGroups, const Theme& theme,
                           std::optional<NamedColor> foundWash = std::nullopt, QWidget* parent = nullptr);

    const StrengthGroupsPaneContent& content() const { return mContent; }
    PopUpButton* presetPopUp() const { return mPreset; }
    StrengthGroupsGridView* grid() const { return mGrid; }
    StrengthGroupsList* list() const { return mList; }
    QWidget* listColumn() const { return mListColumn; }
    PushButton* editButton() const { return mEdit; }
    // Makes the preset the active groups and stores them.
    void choosePreset(const StrengthGroupsState::Preset& preset);

private:
    void follow();
    void fillMenu(QMenu& menu);

    Preferences& mDefaults;
    const Theme& mTheme;
    std::optional<QString> mReadText;
    StrengthGroupsState mState;
    StrengthGroupsPaneContent mContent{StrengthGroupsState{}};
    PopUpButton* mPreset = nullptr;
    StrengthGroupsGridView* mGrid = nullptr;
    StrengthGroupsList* mList = nullptr;
    QWidget* mListColumn = nullptr;
    PushButton* mEdit = nullptr;
};

} // namespace corvane
