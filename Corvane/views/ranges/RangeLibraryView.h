#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>
// clang-format on

#include "Corvane/app/Confirmation.h"
#include "Corvane/ranges/RangeLibraryListModel.h"
#include "Corvane/ranges/RangeLibrarySheet.h"
#include "CorvaneCore/base/Uuid.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QLabel;

namespace corvane {

class ConfirmationAlert;
class MacTextField;
class Note;
class PushButton;
class RangeLibrary;
class RangeLibraryView;
class SymbolButton;
class Theme;

// The list of the Range Library: group headers, cards and rows drawn by a delegate, with the
// delete buttons and the rename field placed over the rows by the view. A single click waits
// for the double-click interval, so a double click is never also a single click.
class RangeLibraryListView final : public QListView {
    Q_OBJECT

public:
    RangeLibraryListView(RangeLibraryView& owner, RangeLibraryListModel& model, const Theme& theme,
                         QWidget* parent = nullptr);

    // Where an entry's row content lies (picture, name and detail), in viewport coordinates.
    QRect contentRect(int entry) const;
    // The name line of a row, where the rename field goes.
    QRect nameRect(int entry) const;
    // Whether the entry's row is being renamed, its name line then the field.
    bool showsRenameField(int entry) const;
    int nameHeight(int entry) const;
    // The cards behind the entries, in viewport coordinates.
    std::vector<QRect> cardRects() const;
    // Re-reads every entry's size.
    void relayout() { doItemsLayout(); }

signals:
    void rowClicked(int entry);
    void rowDoubleClicked(int entry);
    void placesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::optional<int> rowAt(const QPoint& point) const;

    RangeLibraryView& mOwner;
    RangeLibraryListModel& mModel;
    const Theme& mTheme;
};

// The Range Library window's content: the header with the title, the search and "Done", the
// list of saved ranges and presets, the rename field and the delete question. Every length is
// in fixed points: the window does not follow the workspace scale. It makes its sheet when
// built (once per opening) and ends it with itself.
class RangeLibraryView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int windowWidth = 480;
    static constexpr int maxListHeight = 440;
    static constexpr double pictureCell = 3;

    RangeLibraryView(RangeLibrary& library, std::vector<SavedRange> openRaises, std::vector<SavedRange> defense,
                     RangeLibrarySheet::Perform perform, const Theme& theme, QWidget* parent = nullptr);
    ~RangeLibraryView() override;

    // The list's height: its entries as laid out (each group's title band, its rows with their
    // pictures, a refused rename's message line and the group's line) and 4 below them; 50 for
    // the no-match note alone; at most 440, beyond which the list scrolls.
    int listHeight() const;
    // The delete question of a saved range.
    static Confirmation deleteQuestion(const QString& name);

    RangeLibrarySheet& sheet() const { return *mSheet; }
    RangeLibraryListModel& model() const { return *mModel; }
    RangeLibraryListView* list() const { return mList; }
    MacTextField* searchField() const { return mSearch; }
    PushButton* doneButton() const { return mDone; }
    MacTextField* renameField() const;
    SymbolButton* deleteButton(const Uuid& id) const;
    Note* noMatchNote() const { return mNoMatch; }
    ConfirmationAlert& deleteAlert() const { return *mAlert; }

    // Shows the delete question and reports the answer, or none for a dismissal. Without one the
    // view shows the standard alert (deleteAlert).
    using DeletePresenter =
        std::function<void(const Confirmation&, std::function<void(std::optional<Confirmation::Answer>)>)>;
    void setDeletePresenter(DeletePresenter presenter) { mDeletePresenter = std::move(presenter); }

    // How long a single click waits for a second one; the platform's interval by default.
    void setDoubleClickInterval(int milliseconds) { mClickTimer.setInterval(milliseconds); }

    // Asks the delete question of the saved range with that id, when the library holds it.
    void askDelete(const Uuid& id);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColors();
    void sheetChanged();
    void listChanged();
    void syncDeleteButtons();
    void syncRenameField();
    void placeControls();
    void clicked(int entry);
    void doubleClicked(int entry);
    // A cancel or a dismissal drops the question; any other answer deletes.
    void deleteAnswered(const std::optional<Confirmation::Answer>& answer);

    const Theme& mTheme;
    std::unique_ptr<RangeLibrarySheet> mSheet;
    RangeLibraryListModel* mModel = nullptr;
    QString mQuery;
    QLabel* mTitle = nullptr;
    QLabel* mMagnifier = nullptr;
    MacTextField* mSearch = nullptr;
    PushButton* mDone = nullptr;
    RangeLibraryListView* mList = nullptr;
    Note* mNoMatch = nullptr;
    QPointer<MacTextField> mRename;
    std::optional<QuickSwitcherItem> mRenameShown;
    std::unordered_map<Uuid, QPointer<SymbolButton>> mDeleteButtons;
    ConfirmationAlert* mAlert = nullptr;
    DeletePresenter mDeletePresenter;
    QTimer mClickTimer;
    std::optional<QuickSwitcherItem> mPendingClick;
};

} // namespace corvane
