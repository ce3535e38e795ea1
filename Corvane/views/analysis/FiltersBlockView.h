#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HitLine.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QVBoxLayout;

namespace corvane {

class FlowLayoutLite;
class Note;
class PushButton;

// One display-only pill of the Filters block: a kept or dropped Analysis row.
struct FilterPill {
    QString name;
    std::optional<NamedColor> wash;
    NamedColor ink;
    std::optional<Symbol> symbol;
    bool isStruck = false;
    QString stateWord; // "kept" or "dropped"

    // The pill of a row key in a mode, named by the row's label.
    static FilterPill make(std::string_view key, StatFilterMode mode);
    // "Top Pair, kept"
    QString spokenLabel() const;

    bool operator==(const FilterPill&) const = default;
};

// A pill drawn at the workspace scale, 22 high, as wide as its symbol and name.
class FilterPillView final : public QWidget {
    Q_OBJECT

public:
    // At scale 1.
    static constexpr double pillHeight = 22;
    static constexpr double leadingPadding = 7;
    static constexpr double trailingPadding = 9;
    static constexpr double symbolSide = 12;
    static constexpr double spacing = 5;
    static constexpr double cornerRadius = 6;

    FilterPillView(FilterPill pill, const Theme& theme, QWidget* parent = nullptr);

    const FilterPill& pill() const { return mPill; }
    // The whole pill is drawn as one layer at this opacity.
    void setOpacity(double opacity);
    double opacity() const { return mOpacity; }
    QFont nameFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FilterPill mPill;
    double mOpacity = 1;
    ControlEnvironment mEnv;
};

// "Hit:", the passing share and the passing weight on one line, cut at its end when the block is
// narrow, and Clear Filters at the trailing edge.
class FiltersHitLine final : public QWidget {
    Q_OBJECT

public:
    static constexpr double spacing = 6;
    static constexpr double minimumHeight = 24;

    FiltersHitLine(HitLine line, std::function<void()> onClear, const Theme& theme, QWidget* parent = nullptr);

    void setLine(HitLine line);
    const HitLine& line() const { return mLine; }
    PushButton& clearButton() const { return *mClear; }
    // The texts as drawn at the texts' width: the later ones cut or left out where room runs out.
    QStringList shownTexts() const;
    QWidget& texts() const { return *mTexts; }

private:
    void applyScale();

    HitLine mLine;
    ControlEnvironment mEnv;
    QWidget* mTexts = nullptr;
    PushButton* mClear = nullptr;
};

// The Filters block: for the seat being edited, the rows its filters keep or drop as pills, the
// hit line with Clear Filters while they apply, or a note saying why none applies. It holds no
// state: it follows the seat's Filters model and rebuilds its lines whenever that publishes.
class FiltersBlockView final : public QWidget {
    Q_OBJECT

public:
    struct Pills {
        std::vector<std::string> keys;

        bool operator==(const Pills&) const = default;
    };
    struct NoteLine {
        QString text;

        bool operator==(const NoteLine&) const = default;
    };
    // One line of the block.
    using Part = std::variant<HitLine, Pills, NoteLine>;

    // At scale 1: above pills, and above any other line but the first.
    static constexpr double pillsGap = 10;
    static constexpr double lineGap = 6;
    static constexpr double pillSpacing = 4;
    static constexpr double dimmedOpacity = 0.45;

    FiltersBlockView(FilterModel& filter, const Theme& theme, QWidget* parent = nullptr);

    // The hit line while active, the pills while any mode is set, then the state's note.
    static std::vector<Part> parts(const FilterModel& filter);
    // Dimmed while the filters cannot apply: a ? card on the board, or no flop yet.
    static double pillsOpacity(FilterModel::BlockState state);
    static void clearFilters(FilterModel& filter);
    // By catalogue position (95 for a key without a row), then by the key's text in code-point
    // order.
    static std::vector<std::string> orderedKeys(const FilterModel::Modes& modes);

    const std::vector<Part>& shownParts() const { return mParts; }
    FiltersHitLine& hitLine() const { return *mHit; }
    QWidget& pillsRow() const { return *mPillsRow; }
    std::vector<FilterPillView*> pills() const;
    // The note on show; null without one.
    Note* note() const { return mNote; }

private:
    void refresh();
    void arrange();

    QPointer<FilterModel> mFilter;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    std::vector<Part> mParts;
    std::vector<FilterPill> mPillLooks;
    QVBoxLayout* mColumn = nullptr;
    FiltersHitLine* mHit = nullptr;
    QWidget* mPillsRow = nullptr;
    FlowLayoutLite* mFlow = nullptr;
    Note* mNote = nullptr;
};

} // namespace corvane
