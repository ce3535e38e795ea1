#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace corvane {

class FocusRingOverlay;
class Theme;

// A tag's name on a small rounded plate, at its own size: a tag of the library (double click or
// Return renames it), an archived one (dimmed) or an automatic one (outlined with dashes).
class TagNameChip final : public QWidget {
    Q_OBJECT

public:
    enum class Look : std::uint8_t { tag, archived, automatic };

    static constexpr int horizontalPadding = 7;
    static constexpr int verticalPadding = 2;
    static constexpr double radius = 5;
    static constexpr double archivedOpacity = 0.45;

    TagNameChip(QString name, Look look, const Theme& theme, QWidget* parent = nullptr);

    // What a tag chip's tooltip and the Tags section's footer say.
    static QString renameHint();

    const QString& name() const { return mName; }
    Look look() const { return mLook; }
    // A tag chip's double click, or Return or Space while it has the focus.
    void setOnRename(std::function<void()> rename) { mOnRename = std::move(rename); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    QString mName;
    Look mLook;
    const Theme& mTheme;
    std::function<void()> mOnRename;
    FocusRingOverlay* mRing = nullptr;
};

} // namespace corvane
