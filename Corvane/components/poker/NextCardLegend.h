#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace corvane {

// The legend line of the Next Card colours: how many cards make Hero's equity worse, better or
// leave it the same ("12 worse", "30 better", "5 same"), at the workspace scale. For now it
// writes the three counts in the small secondary text, without colour swatches.
class NextCardLegend : public QWidget {
    Q_OBJECT

public:
    NextCardLegend(QString worse, QString better, std::optional<QString> same, const Theme& theme,
                   QWidget* parent = nullptr);

    const QString& worse() const { return mWorse; }
    const QString& better() const { return mBetter; }
    const std::optional<QString>& same() const { return mSame; }
    void setCounts(QString worse, QString better, std::optional<QString> same);

    // Between the counts, before the scale.
    static constexpr double gap = 12;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList texts() const;

    QString mWorse;
    QString mBetter;
    std::optional<QString> mSame;
    ControlEnvironment mEnv;
};

} // namespace corvane
