#pragma once

#include "Corvane/app/UndoManager.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

namespace corvane::rangeviewtest {

// The steps on the undo manager, newest first, as undoing them all names them; all redone again.
inline std::vector<QString> undoStepNames(UndoManager& undo)
{
    std::vector<QString> names;
    while (undo.canUndo()) {
        names.push_back(undo.undoActionName());
        undo.undo();
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        undo.redo();
    return names;
}

// Where the knob's centre stands on the slider's track at a value from 0 to 100.
inline QPoint sliderPointAt(const MacSlider& slider, double value)
{
    const QRectF track = slider.trackRect();
    const double knob = slider.knobRect().width();
    return QPointF(track.left() + knob / 2 + value / 100 * (track.width() - knob), track.center().y()).toPoint();
}

// Presses the knob at the first value, moves it through the others and lets go at the last.
inline void dragSliderThrough(MacSlider& slider, std::initializer_list<double> values)
{
    QTest::mousePress(&slider, Qt::LeftButton, {}, sliderPointAt(slider, *values.begin()));
    for (const double* value = values.begin() + 1; value != values.end(); ++value)
        QTest::mouseMove(&slider, sliderPointAt(slider, *value));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, sliderPointAt(slider, *(values.end() - 1)));
}

// A spot with a window of its own, whose workspace scale the test sets, for the views of its
// selected seat.
class SpotSeatViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
    }

    void TearDown() override
    {
        window.reset();
        session.reset();
        GuiTest::TearDown();
    }

    MatrixModel& model() { return session->activeModel(); }
    UndoManager& undo() { return *model().sessionUndoManager(); }
    std::vector<QString> undoSteps() { return undoStepNames(undo()); }

    InlineExecutor executor;
    Theme theme{ThemeMode::light};
    std::unique_ptr<SpotSession> session;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
};

} // namespace corvane::rangeviewtest
