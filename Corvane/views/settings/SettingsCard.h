#pragma once

#include <QWidget>

#include <vector>

class QPainterPath;
class QVBoxLayout;

namespace corvane {

// The rounded card of a settings section: its rows stacked at full width with no gaps, cut to
// the card's rounded outline. The pane under it paints its lifted surface, so the shadow can
// spread past the section.
class SettingsCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 12;

    explicit SettingsCard(const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

    // The card's outline at a size.
    static QPainterPath shape(const QSizeF& size);

    void addRow(QWidget* row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* mRows;
};

} // namespace corvane
