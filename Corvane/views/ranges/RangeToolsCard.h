#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/ranges/QuickSelect.h"
#include "Corvane/ranges/RangeSizeText.h"
#include "Corvane/ranges/TopPercentSlider.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <array>
#include <functional>

namespace corvane {

class MacSlider;
class MacTextField;
class MatrixModel;
class PushButton;
class RangeField;
class Theme;

// The size of a range on one line: "12.5  combos in range · 0.9% of all hands" where it fits,
// else the count and noun alone.
class RangeSizeLine final : public QWidget {
    Q_OBJECT

public:
    explicit RangeSizeLine(const Theme& theme, QWidget* parent = nullptr);

    const RangeSizeText& size() const { return mSize; }
    void setSize(RangeSizeText size);
    // Whether the share shows at the current width.
    bool showsShare() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double wideWidth() const;
    double narrowWidth() const;

    ControlEnvironment mEnv;
    RangeSizeText mSize{0};
};

// The tools under the grid of the seat being edited: the quick selects, Clear and Invert, the
// typed range string with Set and its copy menu, the range's size and the Top % slider. It
// keeps nothing of the range: the buttons edit the seat's model, the text is the workspace's
// range field.
class RangeToolsCard final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        RangeField& field;
        Binding<TopPercentSliderState> topSlider;
        // The field lost focus: the workspace shows the seat's range in it again.
        std::function<void()> onBlur;
        std::function<void(RangeStringCodec::Style)> onCopy;
        std::function<void(double)> onTopPercent;
    };

    static const QString rangePrompt;
    static const QString lockedReason;

    RangeToolsCard(MatrixModel& model, Inputs inputs, const Theme& theme, QWidget* parent = nullptr);
    ~RangeToolsCard() override;

    MatrixModel& model() const { return *mModel; }
    const Inputs& inputs() const { return mInputs; }
    // Edits another seat's range.
    void setModel(MatrixModel& model);
    // Shows what the model, the field and the slider state hold now.
    void refresh();

    PushButton* quickSelectButton(QuickSelect kind) const { return mQuickSelects.at(std::size_t(kind)); }
    PushButton* clearButton() const { return mClear; }
    PushButton* invertButton() const { return mInvert; }
    MacTextField* rangeField() const { return mField; }
    // Present only while the range string can be edited.
    PushButton* setButton() const { return mSet; }
    RangeSizeLine* sizeLine() const { return mSizeLine; }
    MacSlider* topSlider() const { return mSlider; }
    // The copy menu of the range string's row, while it is open.
    QMenu* copyMenu() const { return mCopyMenu; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watchModel();
    void focusChanged(bool focused);
    void typed(const QString& text);
    void setRange();
    void slide(double percent);
    void refreshSlider();
    void openCopyMenu(const QPoint& globalPos);
    void applyScale();

    QPointer<MatrixModel> mModel;
    Inputs mInputs;
    ControlEnvironment mEnv;
    bool mFocused = false;

    std::array<PushButton*, allQuickSelects.size()> mQuickSelects{};
    PushButton* mClear = nullptr;
    QWidget* mDivider = nullptr;
    PushButton* mInvert = nullptr;
    QWidget* mStringRow = nullptr;
    MacTextField* mField = nullptr;
    PushButton* mSet = nullptr;
    RangeSizeLine* mSizeLine = nullptr;
    MacSlider* mSlider = nullptr;
    QPointer<QMenu> mCopyMenu;
    QList<QMetaObject::Connection> mModelConnections;
};

} // namespace corvane
