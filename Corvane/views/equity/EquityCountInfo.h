#pragma once

#include "Corvane/components/design/SymbolButton.h"

#include <QString>

class QMouseEvent;

namespace corvane {

class DismissingPress;
class EquityText;
class InWindowPanelAnchor;

// The info button after the readout's count line: a click opens a popover that says why the
// villain's two counts differ (the combinations that hold one of Hero's cards), another click
// closes it. The text is the readout's own, shown whole as plain text.
class EquityCountInfo final : public SymbolButton {
    Q_OBJECT

public:
    inline static const QString help = QStringLiteral("Why the two counts differ");
    // Points before the scale: the widest the text runs before it wraps, and the padding around it.
    static constexpr double textWidth = 320;
    static constexpr double sidePadding = 10;
    static constexpr double endPadding = 8;

    EquityCountInfo(QString text, const Theme& theme, QWidget* parent = nullptr);

    const QString& text() const { return mText; }
    bool isOpen() const;
    InWindowPanelAnchor* anchor() const { return mAnchor; }
    // The text inside the open popover; null while it is closed.
    EquityText* popoverText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* makeContent();

    QString mText;
    const Theme& mTheme;
    InWindowPanelAnchor* mAnchor = nullptr;
    DismissingPress* mPress = nullptr;
};

} // namespace corvane
