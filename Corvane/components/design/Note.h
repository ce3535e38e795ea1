#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace corvane {

// A one-paragraph explanation in small secondary text, optionally led by the information
// symbol and optionally closable. It draws at its own fixed scale when it has one, else at
// the workspace scale; it reports only by calling onDismiss. Without onDismiss it is only as
// wide as its content.
class Note : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        QString text; // shown verbatim
        bool showsInfo = false;

        bool operator==(const Spec&) const = default;
    };

    // The gap between symbol, text and close button, at scale 1.
    static constexpr double gap = 8;

    Note(Spec spec, std::optional<double> fixedScale, std::function<void()> onDismiss, QString dismissHelp,
         const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    // The scale the note draws at: its fixed scale, else the workspace scale.
    double scale() const;
    double spacing() const { return gap * scale(); }
    QFont textFont() const;
    // The text's lines at the note's scale.
    WrappedText text() const;
    // The information symbol's square, when it shows.
    std::optional<QRectF> infoRect() const;
    QRectF textRect() const;
    // The close button, when the note has onDismiss.
    QAbstractButton* dismissButton() const { return mDismiss; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    double symbolSize() const;
    double dismissSize() const;
    double leading() const;
    double trailing() const;

    Spec mSpec;
    std::optional<double> mFixedScale;
    std::function<void()> mOnDismiss;
    ControlEnvironment mEnv;
    QAbstractButton* mDismiss = nullptr;
    TextMeasures mMeasures;
};

} // namespace corvane
