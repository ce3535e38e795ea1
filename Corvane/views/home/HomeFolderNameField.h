#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "CorvaneCore/base/Uuid.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace corvane {

class MacTextField;
class StartPageController;

// The small field a folder is named in, 190 points wide: Return commits, Esc cancels and goes
// no further, and losing the keys to a click elsewhere commits. Being hidden with the row it
// stands in is no loss of the keys: the page hands them to the row's new field.
class HomeFolderNameField final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        Binding<QString> draft;
        std::function<void()> commit;
        std::function<void()> cancel;
        std::function<void()> focusLost;
    };

    static constexpr double fieldWidth = 190;

    HomeFolderNameField(std::optional<QString> prompt, Actions actions, const Theme& theme, QWidget* parent = nullptr);
    // The field that renames the folder in its row.
    static HomeFolderNameField* forRename(StartPageController& controller, const Uuid& folderID, const Theme& theme,
                                          QWidget* parent = nullptr);

    // A click on this widget, which takes the keys only for a moment, leaves them in the field:
    // a row of buttons, which on the Mac take no keys from a click.
    static void leavesKeysInField(QWidget& widget);

    MacTextField* field() const { return mField; }
    QWidget* editor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyScale();

    Actions mActions;
    ControlEnvironment mEnv;
    MacTextField* mField = nullptr;
};

// The new-folder slot of All spots: a chevron pointing down, as on an open folder, then the
// name field.
class HomeNewFolderEditor final : public QWidget {
    Q_OBJECT

public:
    HomeNewFolderEditor(StartPageController& controller, const Theme& theme, QWidget* parent = nullptr);

    HomeFolderNameField* nameField() const { return mName; }
    // The chevron's frame.
    QRect chevronRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();

    ControlEnvironment mEnv;
    QHBoxLayout* mLayout = nullptr;
    QWidget* mChevron = nullptr;
    HomeFolderNameField* mName = nullptr;
};

} // namespace corvane
