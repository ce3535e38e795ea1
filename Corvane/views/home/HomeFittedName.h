#pragma once

#include <QLabel>

class QFontMetricsF;

namespace corvane {

// A name on one line: whole when it fits, otherwise its beginning and an ellipsis, with the
// full name as the tooltip while it is cut. Refitted whenever the label's width or font changes.
class HomeFittedName final : public QLabel {
    Q_OBJECT

public:
    struct Fit {
        QString shown;
        bool isCut = false;
        bool operator==(const Fit&) const = default;
    };
    static Fit fit(const QString& name, const QFontMetricsF& metrics, double width);

    explicit HomeFittedName(const QString& name = {}, QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& name() const { return mName; }
    bool isCut() const { return mFit.isCut; }

    // The whole name; the label can shrink to its ellipsis.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();

    QString mName;
    Fit mFit;
};

} // namespace corvane
