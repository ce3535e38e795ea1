#pragma once

#include "Corvane/components/design/BlockMenu.h"
#include "Corvane/components/design/ControlConventions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QMenu;
class QVBoxLayout;

namespace corvane {

class SymbolButton;
class WorkspaceText;

// A plain titled workspace card that does not fold: the upper-case title, an accessory and a
// hide cross on the title row, the content below. With a customise action the title row offers
// the block menu; without one it has no menu at all. Lengths follow the workspace scale, the
// border stays one point.
class BlockCard : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onMoveUp;
        std::function<void()> onMoveDown;
        std::function<void()> onCustomize;
    };

    static const QString hideHelp;

    // The card takes the accessory and the content; either may be null.
    BlockCard(QString title, Binding<bool> isVisible, Actions actions, QWidget* accessory, QWidget* content,
              const Theme& theme, QWidget* parent = nullptr);

    const QString& title() const { return mTitle; }
    // The menu the title row offers; none without a customise action.
    std::optional<BlockMenu> menu() const;
    // The moves the menu offers from now on, as the block's place in the order changed.
    void setActions(Actions actions);

    double ws() const { return mEnv.ws(); }
    double padding() const { return 12 * ws(); }
    double spacing() const { return 8 * ws(); }
    double cornerRadius() const { return 10 * ws(); }
    static constexpr double borderWidth = 1;

    QWidget* titleRow() const { return mRow; }
    const WorkspaceText& titleText() const { return *mTitleText; }
    SymbolButton* hideButton() const { return mHide; }
    QWidget* accessory() const { return mAccessory; }
    QWidget* content() const { return mContent; }
    // The title row's context menu while it is open.
    QMenu* contextMenu() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();
    void showContextMenu(const QPoint& at);

    QString mTitle;
    Binding<bool> mIsVisible;
    Actions mActions;
    ControlEnvironment mEnv;
    QVBoxLayout* mColumn = nullptr;
    QHBoxLayout* mRowLayout = nullptr;
    QWidget* mRow = nullptr;
    WorkspaceText* mTitleText = nullptr;
    SymbolButton* mHide = nullptr;
    QWidget* mAccessory = nullptr;
    QWidget* mContent = nullptr;
    QPointer<QMenu> mContextMenu;
};

} // namespace corvane
