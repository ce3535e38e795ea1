#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// The menu button, in two kinds. A choice pop-up shows the current choice of a list and
// picks another from its menu; a choice may carry a small coloured dot. A commands pop-up is
// titled with its name and opens a menu of the caller's actions. A click, Space or an arrow
// key opens the menu.
class PopUpButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind : std::uint8_t { choice, commands };

    template<typename Value>
    struct Choice {
        Value value;
        QString title; // shown verbatim
        std::optional<NamedColor> dot;
    };

    struct Options {
        QString name; // the label before a choice pop-up, the title of a commands pop-up
        MacControlSize size;
        bool showsName; // a choice pop-up's label; a commands pop-up never shows it twice
        bool isEnabled;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;
    };

    // What the button shows now. A choice pop-up's current choice is the first whose value
    // the binding holds; with none, its title is empty.
    struct Spec {
        Kind kind = Kind::choice;
        QString name;
        QString title;
        QStringList items;
        std::optional<int> chosen;
        std::vector<std::optional<NamedColor>> dots;
        MacControlSize size = MacControlSize::regular;
        bool showsName = false;
        bool isEnabled = true;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;

        bool operator==(const Spec&) const = default;
    };

    // The current choice is the first whose value the binding holds; picking an item writes
    // its value, and that is the only change the button makes.
    template<typename Value>
    PopUpButton(std::vector<Choice<Value>> choices, Binding<Value> selection, Options options, const Theme& theme,
                QWidget* parent = nullptr);
    // fillMenu puts the commands into the menu each time it opens; the commands act by
    // themselves.
    PopUpButton(std::function<void(QMenu&)> fillMenu, Options options, const Theme& theme, QWidget* parent = nullptr);

    Spec spec() const;
    void setOptions(Options options);
    // Shows what the binding holds now, after the caller changed it.
    void refresh();

    // The dot of a choice: an 8-pixel disc in its own colour, never tinted.
    static QIcon dotIcon(const NamedColor& color, Appearance appearance);

    double ws() const { return mEnv.ws(); }
    // The pop-up's bezel, after the name when the name shows.
    QRectF bezelRect() const;
    // The menu as it was last opened; null before the first time.
    QMenu* menu() const { return mMenu; }
    // Builds the menu afresh and opens it over the button.
    void showMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A choice pop-up without its value type: positions in, positions out.
    struct Choosing {
        std::vector<QString> titles;
        std::vector<std::optional<NamedColor>> dots;
        std::function<std::optional<int>()> chosen;
        std::function<void(int)> pick;
    };

    PopUpButton(std::optional<Choosing> choosing, std::function<void(QMenu&)> fillMenu, Options options,
                const Theme& theme, QWidget* parent);

    void apply();
    void updateRing();
    void fillChoices(QMenu& menu);
    double nameWidth() const;
    double bezelWidth() const;

    std::optional<Choosing> mChoosing;
    std::function<void(QMenu&)> mFillMenu;
    Options mOptions;
    ControlEnvironment mEnv;
    QPointer<QMenu> mMenu;
};

template<typename Value>
PopUpButton::PopUpButton(std::vector<Choice<Value>> choices, Binding<Value> selection, Options options,
                         const Theme& theme, QWidget* parent)
    : PopUpButton(
          [&] {
              Choosing choosing;
              std::vector<Value> values;
              for (Choice<Value>& choice : choices) {
                  choosing.titles.push_back(choice.title);
                  choosing.dots.push_back(choice.dot);
                  values.push_back(std::move(choice.value));
              }
              choosing.chosen = [selection, values]() -> std::optional<int> {
                  const Value current = selection.get();
                  for (std::size_t i = 0; i < values.size(); ++i)
                      if (values[i] == current)
                          return int(i);
                  return std::nullopt;
              };
              choosing.pick = [selection, values](int index) { selection.set(values[std::size_t(index)]); };
              return std::optional<Choosing>(std::move(choosing));
          }(),
          {}, std::move(options), theme, parent)
{
}

} // namespace corvane
