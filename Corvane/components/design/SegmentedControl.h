#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;

namespace corvane {

// A row of segments that chooses exactly one value (through a binding) or any number of
// values (through an isOn test and a toggle action). Segments are told apart by their
// values. A control with fewer segments than its room is as wide as room equal segments, so
// it lines up with a sibling that has room segments. The control is one Tab stop: Left and
// Right move between segments, Space chooses the focused one.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    template<typename Value>
    struct Segment {
        Value value;
        QString title; // shown verbatim
        std::optional<QString> help;
    };

    struct Options {
        QString name; // never shown: the accessible name
        MacControlSize size;
        int room; // 0, or any number not above the segment count, leaves the width alone
        bool isEnabled;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;
    };

    // What the control shows now.
    struct Spec {
        QString name;
        QStringList titles;
        std::vector<int> chosen; // positions, ascending
        bool allowsSeveral = false;
        MacControlSize size = MacControlSize::regular;
        int room = 0;
        bool isEnabled = true;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;

        bool operator==(const Spec&) const = default;
    };

    // Exactly one segment is chosen: the one whose value the binding holds (none when no
    // segment has it). Choosing a segment writes its value.
    template<typename Value>
    SegmentedControl(std::vector<Segment<Value>> segments, Binding<Value> selection, Options options,
                     const Theme& theme, QWidget* parent = nullptr);
    // Any number are chosen: those isOn answers true for. A click calls toggle with the
    // segment's value and nothing else; what the control shows next comes from isOn again.
    template<typename Value>
    SegmentedControl(std::vector<Segment<Value>> segments, std::function<bool(const Value&)> isOn,
                     std::function<void(const Value&)> toggle, Options options, const Theme& theme,
                     QWidget* parent = nullptr);

    Spec spec() const;
    void setOptions(Options options);
    // Shows what the binding or isOn answers now, after the caller changed it.
    void refresh();

    // A segment's width for the widest title: the title plus 8 on each side for small, 12
    // for mini and regular, at the scale. The widest of no titles is 0.
    static double segmentWidth(const std::vector<double>& titleWidths, MacControlSize size, double ws);
    // The width room sets, when there are fewer segments than room.
    static std::optional<double> roomWidth(int segmentCount, int room, double segmentWidth);

    double ws() const { return mEnv.ws(); }
    // The segment width at the control's scale, from its titles in the control text style.
    double segmentWidth() const;
    // The segments' rectangles, left to right.
    std::vector<QRectF> segmentRects() const;
    // The segment Space would choose.
    int focusedSegment() const { return mFocused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The control without its value type: positions in, positions out.
    struct Choosing {
        QStringList titles;
        std::vector<std::optional<QString>> helps;
        std::function<bool(int)> isChosen;
        std::function<void(int)> choose;
        bool allowsSeveral = false;
    };

    SegmentedControl(Choosing choosing, Options options, const Theme& theme, QWidget* parent);
    template<typename Value>
    static Choosing choosingOf(const std::vector<Segment<Value>>& segments);

    void apply();
    void choose(int index);
    void placeSegments();
    void updateRing();

    Choosing mChoosing;
    Options mOptions;
    ControlEnvironment mEnv;
    QList<QAbstractButton*> mSegments;
    int mFocused = 0;
};

template<typename Value>
SegmentedControl::Choosing SegmentedControl::choosingOf(const std::vector<Segment<Value>>& segments)
{
    Choosing choosing;
    for (const Segment<Value>& segment : segments) {
        choosing.titles.append(segment.title);
        choosing.helps.push_back(segment.help);
    }
    return choosing;
}

template<typename Value>
SegmentedControl::SegmentedControl(std::vector<Segment<Value>> segments, Binding<Value> selection, Options options,
                                   const Theme& theme, QWidget* parent)
    : SegmentedControl(
          [&] {
              Choosing choosing = choosingOf(segments);
              std::vector<Value> values;
              for (Segment<Value>& segment : segments)
                  values.push_back(std::move(segment.value));
              choosing.isChosen = [selection, values](int index) { return selection.get() == values[index]; };
              choosing.choose = [selection, values](int index) { selection.set(values[index]); };
              return choosing;
          }(),
          std::move(options), theme, parent)
{
}

template<typename Value>
SegmentedControl::SegmentedControl(std::vector<Segment<Value>> segments, std::function<bool(const Value&)> isOn,
                                   std::function<void(const Value&)> toggle, Options options, const Theme& theme,
                                   QWidget* parent)
    : SegmentedControl(
          [&] {
              Choosing choosing = choosingOf(segments);
              std::vector<Value> values;
              for (Segment<Value>& segment : segments)
                  values.push_back(std::move(segment.value));
              choosing.isChosen = [isOn, values](int index) { return isOn(values[index]); };
              choosing.choose = [toggle, values](int index) { toggle(values[index]); };
              choosing.allowsSeveral = true;
              return choosing;
          }(),
          std::move(options), theme, parent)
{
}

} // namespace corvane
