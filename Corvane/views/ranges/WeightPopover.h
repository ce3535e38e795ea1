#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/ranges/ClassMeta.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace corvane {

class MacSlider;
class MacTextField;
class MatrixModel;
class PushButton;
class SpotSession;
class Theme;

// The grid's "Frequency" popover: sets one hand, or every selected hand, to a frequency by
// presets, a slider or a typed percent, kept in step, or removes them. Every change goes into
// the seat's model at once; the changes while it is open are one undo step until a slider
// drag ends, and Remove is a step of its own.
class WeightPopover final : public QWidget {
    Q_OBJECT

public:
    using Cell = ClassMeta::Cell;

    static constexpr std::array<int, 6> presets{10, 25, 33, 50, 75, 100};

    // cells are the hands acted on in grid order; close shuts the hosting panel.
    WeightPopover(MatrixModel& model, std::vector<Cell> cells, SpotSession& session, std::function<void()> close,
                  const Theme& theme, QWidget* parent = nullptr);
    ~WeightPopover() override;

    // The field's text for a percent: "25", "33.3", "<0.1", "0".
    static QString fieldText(double percent);

    // "AKs" for one hand, "3 hands" for more.
    QString handsText() const;
    // The cells' live weighted combinations: "12 combos", "1 combo".
    QString combosText() const;

    double weight() const { return mWeight; }
    const QString& typedText() const { return mFieldText; }

    MacSlider* slider() const { return mSlider; }
    MacTextField* field() const { return mField; }
    PushButton* presetButton(int index) const { return mPresets.at(std::size_t(index)); }
    PushButton* removeButton() const { return mRemove; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TitleLine;

    void loadField();
    void apply(double percent);
    void choosePreset(int percent);
    void slide(double value);
    void typed(const QString& text);
    void commit();
    void remove();
    void applyScale();

    QPointer<MatrixModel> mModel;
    std::vector<Cell> mCells;
    SpotSession& mSession;
    std::function<void()> mClose;
    ControlEnvironment mEnv;

    double mWeight = 100;
    QString mFieldText = QStringLiteral("100");
    bool mFieldEdited = false;

    TitleLine* mTitle = nullptr;
    std::array<PushButton*, presets.size()> mPresets{};
    MacSlider* mSlider = nullptr;
    MacTextField* mField = nullptr;
    PushButton* mRemove = nullptr;
};

} // namespace corvane
