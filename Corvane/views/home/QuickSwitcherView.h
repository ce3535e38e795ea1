#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
// clang-format on

#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/home/QuickSwitcherModel.h"

#include <cstddef>
#include <optional>
#include <vector>

class QTextLayout;

namespace corvane {

class MacTextField;
class Note;
class Preferences;
class Theme;

// The switcher's list flattened for a QListView: each group's header, then its rows. Follows
// the model's list; rows are read from the model, not copied.
class QuickSwitcherListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // Qt::DisplayRole is the header's title or the row's name; Qt::AccessibleTextRole what a
    // screen reader says for the entry.
    enum Role { isHeaderRole = Qt::UserRole + 1 };

    struct Entry {
        QuickSwitcher::Section section = QuickSwitcher::Section::recentSpots;
        // An index into the model's rows; none for a header.
        std::optional<std::size_t> row;
    };

    explicit QuickSwitcherListModel(const QuickSwitcherModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Entry* entry(int index) const;
    // The switcher row of an entry; none for a header.
    const QuickSwitcher::Row* row(int index) const;
    // The entry that shows the model's row at that index.
    std::optional<int> entryOfRow(std::size_t row) const;

    // "Recent spots", "Spots", "Ranges", "Folders", "Hand Histories".
    static QString title(QuickSwitcher::Section section);

private:
    void rebuild();

    const QuickSwitcherModel& mModel;
    std::vector<Entry> mEntries;
};

// Paints the headers and rows of the switcher's list: a row's icon, its name with the search
// text bold, its detail and, on the lit row, the hint of what Return does. Sizes go by kind and
// the workspace scale, never by measuring.
class QuickSwitcherDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The boards follow the deck stored in defaults; two colours without them.
    QuickSwitcherDelegate(const QuickSwitcherModel& model, const QuickSwitcherListModel& entries, QString editing,
                          const Theme& theme, QListView& view, const Preferences* defaults = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a row's parts go in a row rectangle, for painting and for the tests.
    struct RowParts {
        QRectF background;
        QRectF icon;
        QRectF name;
        std::optional<QRectF> detail;
        std::optional<QRectF> hint;
    };
    RowParts rowParts(const QRectF& rect, const QuickSwitcher::Row& row, bool lit) const;
    // The name as drawn in room: cut with an ellipsis when too long, the search text bold.
    QString shownName(const QuickSwitcher::Row& row, double room) const;

    // The names' font: 13 points times the scale, never below 13.
    QFont nameFont() const;

    // The name's runs laid out on one line in the name font.
    static void layOutName(QTextLayout& layout, const std::vector<QuickSwitcher::Run>& runs, const QFont& font);

private:
    double ws() const;
    void paintHeader(QPainter& painter, const QRectF& rect, QuickSwitcher::Section section) const;
    void paintRow(QPainter& painter, const QRectF& rect, const QuickSwitcher::Row& row, bool lit) const;
    void paintName(QPainter& painter, const QRectF& rect, const QuickSwitcher::Row& row) const;
    std::vector<QuickSwitcher::Run> nameRuns(const QuickSwitcher::Row& row, double room) const;

    const QuickSwitcherModel& mModel;
    const QuickSwitcherListModel& mEntries;
    QString mEditing;
    const Theme& mTheme;
    QListView& mView;
    const Preferences* mDefaults;
};

// The quick switcher palette: the search field over the grouped matches and a footer of key
// hints. The field edits the model's query; arrows and Return reach the model through the
// panel's key handler while the palette is shown; the pointer lights and chooses rows. The
// view never closes itself: the model's perform does that.
class QuickSwitcherView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double paletteWidth = 640;
    static constexpr double searchRowHeight = 54;
    static constexpr double headerHeight = 26;
    static constexpr double rowHeight = 40;
    static constexpr double maxListHeight = 392;
    static constexpr double footerGap = 8;
    static constexpr double footerHeight = 36;
    static constexpr double sidePadding = 18;
    static constexpr double iconColumn = 92;
    static constexpr double rangeCell = 2;

    // Adopts the model, which lives as long as the view.
    // The spots' boards are drawn in the deck stored in defaults, and follow its changes.
    QuickSwitcherView(QuickSwitcherModel* model, QString editing, const Theme& theme,
                      const Preferences* defaults = nullptr, QWidget* parent = nullptr);
    ~QuickSwitcherView() override;

    QuickSwitcherModel& model() const { return *mModel; }
    const QString& editing() const { return mEditing; }
    MacTextField* field() const { return mField; }
    QListView* list() const { return mList; }
    const QuickSwitcherListModel& entries() const { return *mEntries; }
    QuickSwitcherDelegate& delegate() const { return *mDelegate; }
    // The no-match note; hidden unless the list has no group but a line.
    Note* note() const { return mNote; }

    // The list's height at scale 1 for that many groups and rows.
    static double listHeight(std::size_t groups, std::size_t rows);
    // The width of the rows' icon column at a scale.
    static double iconColumnWidth(double ws);
    // What Return does on a lit row: "↩ Open", or "↩ Load into Hero" for ranges and presets.
    static QString hint(const QuickSwitcher::Item& item, const QString& editing);
    // The keycap's text: the open command's shortcut as the menus show it.
    static QString keycapText();
    // The key the palette reads from a key press, none for every other key or modifier.
    static std::optional<QuickSwitcherModel::Key> keyCommand(const KeyEvent& key);

    // Where the painted parts lie, in the view's coordinates.
    QRectF keycapRect() const;
    QRectF footerRect() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double ws() const { return mEnv.ws(); }
    void listChanged();
    void litChanged();
    void place();
    int middleHeight() const;
    bool click(const QPoint& point, Qt::KeyboardModifiers modifiers);

    QuickSwitcherModel* mModel;
    QString mEditing;
    ControlEnvironment mEnv;
    MacTextField* mField = nullptr;
    QListView* mList = nullptr;
    // Kept from the start: the filter still hears the viewport while the list is torn down.
    const QWidget* mListViewport = nullptr;
    QuickSwitcherListModel* mEntries = nullptr;
    QuickSwitcherDelegate* mDelegate = nullptr;
    Note* mNote = nullptr;
};

} // namespace corvane
