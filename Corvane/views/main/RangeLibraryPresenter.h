#pragma once

#include <QObject>
#include <QPointer>

namespace corvane {

class CommandBus;
class ContentView;
class InWindowPanelAnchor;
class RangeLibrary;
class RangeLibraryView;
class Theme;

// Shows the Range Library over the main window's content when the command asks for it: a
// sheet, not dimmed, named "Range Library". A choice closes the sheet first, then is performed
// as the quick switcher's are.
class RangeLibraryPresenter final : public QObject {
    Q_OBJECT

public:
    RangeLibraryPresenter(ContentView& content, RangeLibrary& library, const Theme& theme, CommandBus& bus);

    InWindowPanelAnchor& anchor() const { return *mAnchor; }
    // The window's content while it is shown.
    RangeLibraryView* view() const;

private:
    ContentView& mContent;
    RangeLibrary& mLibrary;
    InWindowPanelAnchor* mAnchor = nullptr;
    QPointer<RangeLibraryView> mView;
};

} // namespace corvane
