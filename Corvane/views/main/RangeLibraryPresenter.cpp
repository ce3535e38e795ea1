/*
 * Sets up an in-window sheet and a listener for the show command; a builder makes the sheet's
 * library view and remembers it in a weak pointer. A choice in that view comes back here, to be
 * performed against the content's tabs.
 */
#include "Corvane/views/main/RangeLibraryPresenter.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/ranges/RangeLibraryView.h"
#include "CorvaneCore/preflop/RangeStore.h"

using namespace Qt::StringLiterals;

namespace corvane {

RangeLibraryPresenter::RangeLibraryPresenter(ContentView& content, RangeLibrary& library, const Theme& theme,
                                             CommandBus& bus)
    : QObject(&content), mContent(content), mLibrary(library)
{
    mAnchor = inWindowSheet(&content, false, u"Range Library"_s, theme, [this, &theme] {
        mView = new RangeLibraryView(
            mLibrary, RangeStore::openRaises(), RangeStore::defenseRanges(),
            [this](const QuickSwitcherAction& action) {
                // The anchor is read only when a choice is made, after the assignment around this
                // lambda is done.
                mAnchor->setPresented(false);
                QuickSwitcher::perform(action, mContent.tabs(), &mLibrary);
            },
            theme);
        return mView.data();
    });
    bus.listen(Command::showRangeLibrary, this, [this] { mAnchor->setPresented(true); });
}

RangeLibraryView* RangeLibraryPresenter::view() const
{
    return mView.data();
}

} // namespace corvane
