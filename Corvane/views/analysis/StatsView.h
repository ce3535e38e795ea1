#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/AnalysisTree.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "Corvane/views/analysis/AnalysisFoldButton.h"
#include "Corvane/views/analysis/AnalysisGestures.h"
#include "Corvane/views/analysis/AnalysisSectionChrome.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

class FilterModel;
class Note;
class Preferences;
class SpotAnalysisTree;
class SpotSession;
class TourStepHook;

// The Analysis block's content: the count line, then the notes or sections of the active
// seat's range, each section a panel of its title line and its rows, drawn by one widget that
// hit-tests its own rows. The tree is rebuilt only when the spot, its overrides or the Analysis
// preferences change; a fold, a mark, a highlight or a resize lays the last tree out again.
// Clicks, hovers and the context menu act on the active seat's filter and the spot's highlight.
class StatsView final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SpotSession& session;
        Preferences& defaults;
        const Theme& theme;
        // Told when a row becomes kept while a tour runs; none without a tour.
        TourStepHook* tour = nullptr;
        // Where the tree's fold ids go for the block's fold button; none without one.
        AnalysisFoldScope* foldScope = nullptr;
        // The modifiers held when a click lands; the keyboard's by default.
        std::function<Qt::KeyboardModifiers()> modifiers;
    };

    // What a layout reads besides the tree.
    struct Marks {
        std::set<std::string> open;
        bool filterAvailable = true;
        std::function<StatFilterMode(const std::string&)> mode;
        std::set<std::string, std::less<>> sticky;
        bool showsBars = true;
        // The range's combinations; shares are of it.
        double total = 0;
        // A note's height at a width.
        std::function<double(const QString&, double)> noteHeight;
    };

    // One drawn row with what its gestures and help need.
    struct Row {
        AnalysisRow::Spec spec;
        QRectF rect;
        QString help;
        AnalysisRowClick click;
        bool marked = false;
        // The sticky outline shows.
        bool outlined = false;
    };

    // A section's title line; the figures take the header's clicks and hover.
    struct Header {
        std::size_t section = 0;
        QRectF panel;
        QRectF rect;
        std::optional<QRectF> figures;
        std::optional<QRectF> caption;
        std::optional<std::string> headerKey;
        std::optional<std::string> filterKey;
        StatFilterMode filterMode = StatFilterMode::none;
        QString help;
        // The title line's pieces, from the line's own origin.
        AnalysisSectionTitleLine::Layout title;
    };

    struct Layout {
        QRectF countLine;
        std::vector<std::pair<QRectF, QString>> notes;
        std::vector<Header> headers;
        std::vector<Row> rows;
        double height = 0;
        // What the layout draws, line by line.
        AnalysisDrawnKey drawn;
    };

    // Lengths at scale 1.
    static constexpr double stackSpacing = 8;
    static constexpr double countLineGap = 4;
    static constexpr double lineSpacing = 1;
    static constexpr double pinOffset = 6;
    static constexpr double pinWidth = 2;

    explicit StatsView(Services services, QWidget* parent = nullptr);
    ~StatsView() override;

    // The help of a row, and of a section header's figures.
    static QString rowHelp(bool marked, bool muted);
    static QString headerHelp(const std::string& sectionKey);
    static inline const QString pinnedHeaderHelp =
        QStringLiteral("Pinned to this spot — this section's display is overridden here");
    static inline const QString foldHint = QStringLiteral("Alt-click: the whole subtree");

    // Where everything of a tree goes at a width; a pure function of its inputs.
    static Layout layout(const AnalysisTree& tree, const Marks& marks, double width, double ws);
    // The pin bar beside a marked row or pinned section line.
    static QRectF pinBar(const QRectF& line, double ws);

    const AnalysisTree& tree() const;
    const std::vector<std::string>& foldIDs() const;
    const Layout& currentLayout() const { return mLayout; }
    double ws() const { return mEnv.ws(); }
    // The drawn row of a label, the first one in drawing order.
    const Row* row(const QString& label) const;
    // What screen readers call a header's figures: the section's share and count once landed.
    QString figuresLabel(const Header& header) const;
    // The context menu while it is open.
    QMenu* contextMenu() const { return mMenu; }
    // The help text at a point, as the tooltip shows it.
    std::optional<QString> helpAt(const QPointF& point) const;
    // The row the keys act on, an index into the layout's rows: Up and Down move it, Space
    // acts as a plain click on it, Left folds and Right opens its sub-rows.
    std::size_t currentRow() const { return mCurrentRow; }
    // What a screen reader hears for a row: its label, share and count, and its filter mark:
    // "Three of a Kind, 2.1%, 9 combos".
    static QString accessibleName(const AnalysisRow::Spec& spec);

    // Lays the last tree out again and repaints.
    void relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveCurrent(std::size_t row);
    // What a point is over: a row's body or disclosure, or a header's figures.
    struct Hit {
        enum class Zone : std::uint8_t { row, chevron, figures };
        Zone zone = Zone::row;
        std::size_t index = 0;

        bool operator==(const Hit&) const = default;
    };

    std::optional<Hit> hitAt(const QPointF& point) const;
    std::optional<std::string> hoverKeyOf(const Hit& hit) const;
    void setHovered(std::optional<Hit> hit);
    Marks marks() const;
    FilterModel& filter() const;
    void watchFilter();
    void placeNotes();
    AnalysisModifiers modifiersNow() const;

    Services mServices;
    std::size_t mCurrentRow = 0;
    ControlEnvironment mEnv;
    std::unique_ptr<SpotAnalysisTree> mTree;
    Layout mLayout;
    std::vector<Note*> mNotes;
    std::optional<Hit> mPressed;
    std::optional<Hit> mHovered;
    std::optional<std::string> mHoveredKey;
    QPointer<QMenu> mMenu;
    QPointer<FilterModel> mWatchedFilter;
    std::vector<QMetaObject::Connection> mFilterConnections;
    mutable std::vector<QAccessible::Id> mAccessibleIDs;

    friend class StatsViewAccessible;
};

} // namespace corvane
