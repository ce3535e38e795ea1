#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <functional>

namespace corvane {

class MatrixModel;
class Theme;
class WorkspaceText;

// The plain pieces the range column shows around the grid until the range tools are built:
// the line naming the seat being edited, the refusal banner over the grid, and the tools card
// with the seat's live count and its range as the range field shows it.

// "EDITING: " and the seat's label after the seat's colour dot, on one line.
class EditingLine final : public QWidget {
    Q_OBJECT

public:
    explicit EditingLine(const Theme& theme, QWidget* parent = nullptr);

    void setSeat(const NamedColor& color, const QString& name);
    const WorkspaceText& text() const { return *mText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkspaceText* mText;
};

// The banner that explains a refused paint of the seat's model; it shows nothing yet and takes
// no clicks.
class PaintRefusalHint final : public QWidget {
    Q_OBJECT

public:
    explicit PaintRefusalHint(QWidget* parent = nullptr);

    void setModel(MatrixModel& model);
    MatrixModel* model() const { return mModel; }

private:
    QPointer<MatrixModel> mModel;
};

// The seat's live combination count line.
class LiveCastCount final : public QWidget {
    Q_OBJECT

public:
    explicit LiveCastCount(const Theme& theme, QWidget* parent = nullptr);

    void setCount(const QString& count);
    const WorkspaceText& text() const { return *mText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkspaceText* mText;
};

// The card under the grid: the live count over the range as the range field shows it. What
// the card asks of the workspace goes through its actions.
class WorkspaceRangeToolsCard final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        // The field lost focus: the seat's range is shown again.
        std::function<void()> onBlur;
        std::function<void(RangeStringCodec::Style)> onCopy;
        // The Top % slider committed a percentage.
        std::function<void(double)> onTopPercent;
    };

    WorkspaceRangeToolsCard(const Theme& theme, Actions actions, QWidget* parent = nullptr);

    const Actions& actions() const { return mActions; }
    void setModel(MatrixModel& model);
    void setCount(const QString& count);
    void setRange(const QString& range);

    const LiveCastCount& count() const { return *mCount; }
    const WorkspaceText& range() const { return *mRange; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLines();

    Actions mActions;
    ControlEnvironment mEnv;
    QPointer<MatrixModel> mModel;
    LiveCastCount* mCount;
    WorkspaceText* mRange;
};

} // namespace corvane
