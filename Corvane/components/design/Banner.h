#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QPainter;
class QPainterPath;

namespace corvane {

class BannerStack;
class PushButton;
class Theme;

// A full-width strip on the soft danger colour that states a problem in one or two lines,
// with an optional button that fixes it and an optional cross that dismisses it. Banners are
// drawn at their base size whatever the workspace scale is; the message is plain text.
class Banner : public QWidget {
    Q_OBJECT

public:
    using Stack = BannerStack;

    struct Fix {
        QString title;
        std::function<void()> action;
    };

    static constexpr int maxLines = 2;
    static constexpr double spacing = 8;
    static constexpr double sidePadding = 12;
    static constexpr double topPadding = 6;

    // The look of a message's tier: a risk on the soft danger colour led by the warning
    // triangle, information on the sunken surface led by the information circle.
    enum class Tone : std::uint8_t { risk, info };

    // Fills the shape in the tone's colour and draws the tone's symbol in the square.
    static void paintTone(QPainter& painter, const QPainterPath& shape, Tone tone, const QRectF& symbol,
                          const Theme& theme);

    Banner(QString message, std::optional<Fix> fix, std::function<void()> onDismiss, const Theme& theme,
           QWidget* parent = nullptr);

    const QString& message() const { return mMessage; }
    PushButton* fixButton() const { return mFix; }
    QAbstractButton* dismissButton() const { return mDismiss; }

    // The message as it is drawn at a banner width: at most two lines, the second cut at its
    // tail when the text goes on.
    QStringList messageLines(double bannerWidth) const;
    QRectF iconRect() const;
    QRectF messageRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        QRectF icon;
        QRectF message;
        QRectF fix;
        QRectF dismiss;
        double height = 0;
    };
    Layout layout(double width) const;
    double messageRoom(double width) const;
    void place();

    QString mMessage;
    const Theme& mTheme;
    PushButton* mFix = nullptr;
    QAbstractButton* mDismiss = nullptr;
};

// Messages one under another, risks first and notes after them, each with a rule under it.
// A risk is a Banner, a note a dismissible Note on the surface colour. The stack never changes
// its lines itself: it reports a dismissal by the line's id, and the owner sets new lines.
class BannerStack : public QWidget {
    Q_OBJECT

public:
    struct Line {
        enum class Kind : std::uint8_t { risk, note };

        Uuid id;
        Kind kind = Kind::risk;
        QString message;
        // Whether a risk offers its cross; a note always does.
        bool dismissible = true;

        bool operator==(const Line&) const = default;
    };

    BannerStack(std::vector<Line> lines, std::function<void(const Uuid&)> onDismiss, const Theme& theme,
                QWidget* parent = nullptr);

    const std::vector<Line>& lines() const { return mLines; }
    // Shows these lines instead; safe from inside onDismiss.
    void setLines(std::vector<Line> lines);

    // Every risk in the given order, then every note in the given order.
    static std::vector<Line> ordered(const std::vector<Line>& lines);

    // The shown rows, top to bottom, each holding a Banner (a risk) or a Note (a note).
    const std::vector<QWidget*>& rows() const { return mRows; }

private:
    void rebuild();

    std::vector<Line> mLines;
    std::function<void(const Uuid&)> mOnDismiss;
    const Theme& mTheme;
    std::vector<QWidget*> mRows;
};

} // namespace corvane
