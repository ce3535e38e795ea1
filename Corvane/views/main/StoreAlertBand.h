#pragma once

#include <QWidget>

namespace corvane {

class StoreBandModel;
class Theme;

// The storage alert band under the header: one row per alert of its model, the tier's symbol
// before the message, the message as plain text wrapped to the width. Hidden while there is
// no alert.
class StoreAlertBand final : public QWidget {
    Q_OBJECT

public:
    static constexpr int margin = 12;
    static constexpr int rowPadding = 10;
    static constexpr int rowSpacing = 6;
    static constexpr int symbolSize = 14;

    StoreAlertBand(const StoreBandModel& model, const Theme& theme, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // Where each alert's row lies at the given width, in the model's order.
    std::vector<QRect> rowRects(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    int textWidth(int rowWidth) const;

    const StoreBandModel& mModel;
    const Theme& mTheme;
};

} // namespace corvane
