#pragma once

#include "Corvane/components/design/InWindowPanel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {

class Theme;

// Opens an in-window panel from a presenting widget the way a view opens a sheet: the panel
// is shown while the presented flag is true and closed (at once or with a fade) when it turns
// false. A dismissal by the user or the window turns the flag false; turning it false from
// outside closes the panel without reporting a dismissal. The anchor lives as long as the
// presenting widget and follows it: hiding that widget (or its window) dismisses the panel,
// and a panel asked for while it is hidden waits until it is shown.
//
// Content is built by the factory each time the panel opens and lives until it closes; while
// it stays open, update() shows it again in the same panel.
class InWindowPanelAnchor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool presented READ isPresented WRITE setPresented NOTIFY presentedChanged)

public:
    using ContentFactory = std::function<QWidget*()>;

    InWindowPanelAnchor(InWindowPanel::Kind kind, QWidget* presenting, QString label, const Theme& theme,
                        ContentFactory content);
    ~InWindowPanelAnchor() override;

    bool isPresented() const { return mPresented; }
    void setPresented(bool presented);

    void setLabel(const QString& label);
    // Replaces dismissal on Escape; an empty function restores it.
    void setOnEscape(std::function<void()> onEscape);
    void setClosingFade(std::optional<InWindowPanel::ClosingFade> fade);

    // Hands the current label and actions to the panel and shows or closes it by the flag.
    void update();

    InWindowPanel& panel() { return mPanel; }
    QWidget* presenting() const { return mPresenting; }

signals:
    void presentedChanged(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InWindowPanel mPanel;
    QPointer<QWidget> mPresenting;
    QString mLabel;
    ContentFactory mContent;
    std::function<void()> mOnEscape;
    std::optional<InWindowPanel::ClosingFade> mClosingFade;
    bool mPresented = false;
};

// A popover next to the presenting widget.
InWindowPanelAnchor* inWindowPopover(QWidget* presenting, const QString& label, const Theme& theme,
                                     InWindowPanelAnchor::ContentFactory content, std::function<void()> onEscape = {});
// A sheet under the header band, or a dimmed sheet a sixth of the way down.
InWindowPanelAnchor* inWindowSheet(QWidget* presenting, bool dimmed, const QString& label, const Theme& theme,
                                   InWindowPanelAnchor::ContentFactory content, std::function<void()> onEscape = {},
                                   std::optional<InWindowPanel::ClosingFade> closingFade = std::nullopt);
// The quick switcher: a click outside it dismisses it.
InWindowPanelAnchor* inWindowSwitcher(QWidget* presenting, const QString& label, const Theme& theme,
                                      InWindowPanelAnchor::ContentFactory content);

// What a panel's content asks of its panel, found from any widget inside it. Outside a panel
// each one does nothing.

// Closes the panel as a dismissal.
struct InWindowPanelClose {
    std::function<void()> action = [] {};

    static InWindowPanelClose of(const QWidget* widget);
};

// Installs the key handler the panel consults before its own Escape handling; none removes it.
struct InWindowPanelKeys {
    std::function<void(InWindowPanel::KeyHandler)> set = [](const InWindowPanel::KeyHandler&) {};

    static InWindowPanelKeys of(const QWidget* widget);
};

// Asks for the panel's first editable field to take focus.
struct InWindowPanelOpensOnField {
    std::function<void()> request = [] {};

    static InWindowPanelOpensOnField of(const QWidget* widget);
};

// Put on a panel's content (typically a sheet with a name field): when the view is first
// shown, the panel opens with its first editable field focused.
class OpensOnFieldModifier : public QObject {
public:
    explicit OpensOnFieldModifier(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mShown = false;
};

} // namespace corvane
