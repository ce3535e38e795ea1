#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane {

class FlowLayoutLite;
class HomeFittedName;
class MacTextField;
class Preferences;
class SpotModel;
class SpotStore;

// A tag as a chip on the accent wash, with a × that removes it when given onRemove. It keeps
// its own size; it never wraps or stretches.
class TagToken final : public QWidget {
    Q_OBJECT

public:
    TagToken(QString tag, std::function<void()> onRemove, const Theme& theme, QWidget* parent = nullptr);

    const QString& tag() const { return mTag; }
    QAbstractButton* removeButton() const { return mRemove; }
    double cornerRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();

    QString mTag;
    ControlEnvironment mEnv;
    QLabel* mText = nullptr;
    QAbstractButton* mRemove = nullptr;
};

// The content of a spot's tag panel on Home: its title, its tags as chips, a field that adds a
// tag on Return and the other spots' tags as one-click suggestions. Every change is written at
// once and the editor draws itself again from the spot.
class SpotTagEditor final : public QWidget {
    Q_OBJECT

public:
    SpotTagEditor(std::shared_ptr<SpotModel> spot, SpotStore& store, Preferences& defaults, const Theme& theme,
                  QWidget* parent = nullptr);
    ~SpotTagEditor() override;

    HomeFittedName* title() const { return mTitle; }
    MacTextField* field() const { return mField; }
    const QString& input() const { return mInput; }
    const std::vector<TagToken*>& chips() const { return mChips; }
    const std::vector<QAbstractButton*>& suggestions() const { return mSuggestions; }
    QWidget* chipRow() const { return mChipRow; }
    QWidget* suggestionRow() const { return mSuggestionRow; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void applyScale();

    std::shared_ptr<SpotModel> mSpot;
    SpotStore& mStore;
    Preferences& mDefaults;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    QString mInput;
    QVBoxLayout* mStack = nullptr;
    HomeFittedName* mTitle = nullptr;
    QWidget* mChipRow = nullptr;
    MacTextField* mField = nullptr;
    QWidget* mSuggestionRow = nullptr;
    std::vector<TagToken*> mChips;
    std::vector<QAbstractButton*> mSuggestions;
};

} // namespace corvane
