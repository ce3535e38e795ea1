#pragma once

#include "Corvane/components/design/BlockMenu.h"
#include "Corvane/components/design/CastChipPlayer.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/SymbolButton.h"

#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace corvane {

class BlockVisibility;
class LiftedBacking;

// The chrome of every workspace block: a lifted, rounded card whose first line is the title
// row (fold chevron, upper-case title, optional seat tag, a one-line summary while folded, an
// optional tool and a hide cross) over the block's content while it is open. The fold state
// belongs to the caller, behind a binding; hiding and the block menu are the caller's actions.
// A folded block builds neither its content nor its tool. The content takes its height for
// the width, or, when its vertical size policy expands, all the height the block is given.
// Every length follows the workspace scale; texts and symbols keep their base size below 1.
class Block : public QWidget {
    Q_OBJECT

public:
    // A seat marker after the title.
    struct Tag {
        QString name;
        CastChipPlayer player = CastChipPlayer::hero;

        bool operator==(const Tag&) const = default;
    };

    // What the title row is drawn from.
    struct Spec {
        QString title;
        QString summary;
        bool isFolded = false;
        std::optional<Tag> tag;

        bool operator==(const Spec&) const = default;
    };

    // Builds a view each time the block opens; the block owns it until it folds.
    using Builder = std::function<QWidget*()>;

    Block(QString title, QString summary, std::optional<Tag> tag, Binding<bool> isFolded, std::function<void()> onHide,
          std::optional<BlockMenu> menu, Builder tool, Builder content, const Theme& theme, QWidget* parent = nullptr);
    // The same without a tool.
    Block(QString title, QString summary, std::optional<Tag> tag, Binding<bool> isFolded, std::function<void()> onHide,
          std::optional<BlockMenu> menu, Builder content, const Theme& theme, QWidget* parent = nullptr);

    // The title row's values now, the fold state read from the binding.
    Spec spec() const;
    void setSummary(const QString& summary);
    void setTag(const std::optional<Tag>& tag);
    // The menu the title row offers from now on, as the block's place in the order changed.
    void setMenu(std::optional<BlockMenu> menu);
    // Shows what the fold binding holds now, after the caller changed it.
    void refresh();

    // The summary the title row shows: only while folded, trimmed of white space and line
    // breaks at both ends, and nothing when that is empty or the title apart from case.
    static std::optional<QString> shownSummary(const Spec& spec);
    static const NamedColor& tagDotColor(CastChipPlayer player);
    static const NamedColor& tagNameColor(CastChipPlayer player);

    // The look of the chevron, the hide cross and tool icons: the eyebrow style's size, tertiary.
    static SymbolButton::Look symbolLook(Symbol symbol);

    // The fold binding and hide action of a workspace block whose flags the visibility model
    // keeps under the block's key: folding writes its folded flag, hiding its visible flag.
    static Binding<bool> foldedFlag(BlockVisibility& visibility, const QString& key);
    static Binding<bool> visibleFlag(BlockVisibility& visibility, const QString& key);
    static std::function<void()> hideFlag(BlockVisibility& visibility, const QString& key);

    double ws() const { return mEnv.ws(); }
    // 16 × ws at the sides, 12 × ws at the top and bottom.
    QMarginsF padding() const;
    double cornerRadius() const { return 12 * ws(); }
    double spacing() const { return 12 * ws(); }

    // The summary as the title row draws it at its width, cut at the tail.
    std::optional<QString> drawnSummary() const;

    QWidget* titleRow() const;
    QAbstractButton* foldButton() const;
    QAbstractButton* hideButton() const;
    // The tool and the content while they are built.
    QWidget* tool() const { return mTool; }
    QWidget* content() const { return mContent; }
    // The title row's context menu while it is open.
    QMenu* contextMenu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The fold state was changed by the fold button.
    void foldToggled(bool isFolded);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TitleRow;
    friend class TitleRow;

    void build();
    void toggleFold();
    void showContextMenu(const QPoint& at);
    void place();
    double contentHeight(double width) const;

    QString mTitle;
    QString mSummary;
    std::optional<Tag> mTag;
    Binding<bool> mIsFolded;
    std::function<void()> mOnHide;
    std::optional<BlockMenu> mMenu;
    Builder mToolBuilder;
    Builder mContentBuilder;
    ControlEnvironment mEnv;
    TitleRow* mRow = nullptr;
    QPointer<QWidget> mTool;
    QPointer<QWidget> mContent;
    QPointer<QMenu> mContextMenu;
    QPointer<LiftedBacking> mBacking;
};

// A block's tool: a symbol in the title row that opens a menu of the block's commands. The
// tooltip and the accessible name are both its help text.
class BlockTool : public SymbolButton {
    Q_OBJECT

public:
    BlockTool(Symbol symbol, QString help, std::function<void(QMenu&)> items, const Theme& theme,
              QWidget* parent = nullptr);

    const QString& help() const { return mHelp; }
    // The menu while it is open.
    QMenu* menu() const;

private:
    void showMenu();

    QString mHelp;
    std::function<void(QMenu&)> mItems;
    QPointer<QMenu> mMenu;
};

} // namespace corvane
