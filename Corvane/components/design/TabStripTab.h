#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"

#include <QFont>
#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QLineEdit;

namespace corvane {

class SymbolButton;

// One tab of the tab strip: its title, the close cross of a spot tab and, while the caller
// says it renames, a field in place of the title. The active tab is filled like the panel
// below it, with rounded top corners. The tab owns no model: the caller gives its state as a
// Spec on every change and hears the user through the actions. Clicks select it, a double
// click asks to rename it; the rename field commits on Return, and a refused name keeps the
// field open with a red outline until the text changes. Escape leaves without committing.
class TabStripTab : public QWidget {
    Q_OBJECT

public:
    enum class Kind : std::uint8_t { home, spot };

    struct Spec {
        Kind kind = Kind::spot;
        QString name;
        bool isActive = false;
        bool isRenaming = false;
        bool isDraft = false;

        bool operator==(const Spec&) const = default;
    };

    struct Actions {
        std::function<void()> onSelect;
        std::function<void()> onClose;       // none: no close cross
        std::function<void()> onBeginRename; // none: no renaming
        // Offers a new name; true when the caller took it.
        std::function<bool(const QString&)> onCommitRename;
        std::function<void()> onEndRename;
    };

    // The field's width at scale 1; its 3-pixel padding and radius do not scale.
    static constexpr double renameWidth = 110;
    // The widest title a tab asks room for, × ws; a longer one is cut, so one long name does
    // not squeeze every other tab.
    static constexpr double longestTitle = 240;
    static constexpr double renamePadding = 3;
    static constexpr double renameRadius = 3;

    TabStripTab(Spec spec, Actions actions, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    void setSpec(Spec spec);

    // The name, or "Untitled" for a spot tab with an empty name.
    static QString displayTitle(const Spec& spec);
    // A spot tab whose name has an untitled number: empty, "Untitled" or "Untitled <digits>".
    static bool isUntitled(const Spec& spec);
    // Primary for the active tab unless it is an untitled spot, secondary otherwise.
    static const NamedColor& textColor(const Spec& spec);

    double ws() const { return mEnv.ws(); }
    // The body text at the scale, semibold for the active tab.
    QFont titleFont() const;
    // 14 × ws at the left; 10 × ws at the right of a spot tab, 14 × ws of the Home tab; 6 × ws
    // above and below.
    QMarginsF padding() const;
    double spacing() const { return 4 * ws(); }
    double cornerRadius() const { return 8 * ws(); }

    QRectF titleRect() const;
    // The title as drawn in its rectangle, cut at its tail when it does not fit.
    QString shownTitle() const;
    QAbstractButton* closeButton() const;
    // The rename field (its padded background) and its editor, while they are shown.
    QWidget* renameField() const;
    QLineEdit* renameEditor() const;
    bool isRefused() const { return mRefused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Accessible;
    class RenameField;

    bool showsRenameField() const;
    void apply();
    void place();
    double lineHeight() const;
    double trailingWidth() const;
    double contentHeight() const;
    void commit();
    void setRefused(bool refused);

    Spec mSpec;
    Actions mActions;
    ControlEnvironment mEnv;
    SymbolButton* mClose = nullptr;
    QPointer<RenameField> mField;
    bool mRefused = false;
    bool mPressed = false;
    bool mSwallowRelease = false;
    TextMeasures mTitleMeasures;
};

} // namespace corvane
