#include "Corvane/views/main/FirstLaunchSheet.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HeaderBar.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvane {

FirstLaunchPresenter::FirstLaunchPresenter(ContentView& content, FirstLaunch& model, const Theme& theme)
    : QObject(&content), mContent(content), mModel(model)
{
    mAnchor = inWindowSheet(
        &content, true, welcomeLabel, theme,
        [this, &theme] {
            mSheet = new FirstLaunchSheet(mModel, theme);
            return mSheet.data();
        },
        [this] { mModel.answer(HeardFrom::skipped); },
        InWindowPanel::ClosingFade{.duration = fadeDuration, .onClosed = [this] { emit closed(); }, .animate = {}});
    // Only the model closes the sheet: a dismissal while it is owed brings it back, a turn
    // later, as the dismissal may come from the window going away.
    connect(mAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        if (presented)
            return;
        QTimer::singleShot(0, this, [this] {
            if (mModel.step() != FirstLaunch::Step::closed)
                mAnchor->setPresented(true);
        });
    });
    connect(&mModel, &FirstLaunch::stepChanged, this, &FirstLaunchPresenter::follow);
    follow(mModel.step());
}

void FirstLaunchPresenter::follow(FirstLaunch::Step step)
{
    const bool open = step != FirstLaunch::Step::closed;
    mContent.header()->setGated(open);
    if (!open) {
        mAnchor->setPresented(false);
        return;
    }
    mAnchor->setLabel(step == FirstLaunch::Step::question ? questionLabel : welcomeLabel);
    if (mSheet)
        mSheet->showStep(step);
    if (mAnchor->isPresented())
        mAnchor->update();
    else
        mAnchor->setPresented(true);
}

} // namespace corvane
