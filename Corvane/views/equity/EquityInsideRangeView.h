#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/equity/InsideHisRange.h"

#include <vector>

class QVBoxLayout;

namespace corvane {

class EquityResultBar;
class EquityText;
class Note;

// The foot of the Equity page: how the villain's range splits by Hero's equity against each of
// its combinations, as four bands with a bar each, and the classes Hero is behind now; or the
// note why there is nothing to show. A view of one value; it has no actions.
class EquityInsideRangeView final : public QWidget {
    Q_OBJECT

public:
    // Points before the scale.
    static constexpr double topPadding = 10;
    static constexpr double spacing = 6;
    static constexpr double rowHeight = 20;
    static constexpr double rowSpacing = 2;
    static constexpr double cellSpacing = 8;
    static constexpr double labelWidth = 70;
    static constexpr double combosWidth = 40;
    static constexpr double shareWidth = 46;
    static constexpr double barHeight = 6;
    inline static const QString title = QStringLiteral("INSIDE HIS RANGE");

    EquityInsideRangeView(EquityInsideRange model, const Theme& theme, QWidget* parent = nullptr);

    const EquityInsideRange& model() const { return mModel; }
    // Builds the panel again only for another value.
    void setModel(const EquityInsideRange& model);

    // The band rows' pieces, top to bottom; empty while the panel shows a note.
    struct BandRow {
        QWidget* row = nullptr;
        EquityText* label = nullptr;
        EquityResultBar* bar = nullptr;
        EquityText* combos = nullptr;
        EquityText* share = nullptr;
    };
    const std::vector<BandRow>& bandRows() const { return mBands; }
    EquityText* titleText() const { return mTitle; }
    EquityText* subtitle() const { return mSubtitle; }
    Note* note() const { return mNote; }
    EquityText* beatLabel() const { return mBeatLabel; }
    EquityText* beatHands() const { return mBeatHands; }
    EquityText* beatCombos() const { return mBeatCombos; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void addNote(const EquityInsideRange::Note& note);
    void addRows(const EquityInsideRange::Rows& rows);
    QWidget* bandRow(const EquityInsideRange::Row& row);

    EquityInsideRange mModel;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    QVBoxLayout* mColumn = nullptr;
    QWidget* mBody = nullptr;
    std::vector<BandRow> mBands;
    EquityText* mTitle = nullptr;
    EquityText* mSubtitle = nullptr;
    Note* mNote = nullptr;
    EquityText* mBeatLabel = nullptr;
    EquityText* mBeatHands = nullptr;
    EquityText* mBeatCombos = nullptr;
};

} // namespace corvane
