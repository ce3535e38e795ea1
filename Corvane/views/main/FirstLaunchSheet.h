#pragma once

#include "Corvane/app/FirstLaunch.h"
#include "Corvane/views/onboarding/FirstLaunchSheet.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane {

class ContentView;
class InWindowPanelAnchor;
class Theme;

// Shows the first-launch sheet over the main window while the model's step is not closed: a
// dimmed sheet that only the model closes, Escape answering skipped (which the welcome page
// ignores). Once closed it fades out, then emits closed(); the header's trailing controls wait
// for that step too.
class FirstLaunchPresenter final : public QObject {
    Q_OBJECT

public:
    static constexpr double fadeDuration = 0.25;
    static inline const QString welcomeLabel = QStringLiteral("Welcome to Corvane");
    static inline const QString questionLabel = QStringLiteral("Where did you hear about Corvane?");

    FirstLaunchPresenter(ContentView& content, FirstLaunch& model, const Theme& theme);

    InWindowPanelAnchor& anchor() const { return *mAnchor; }
    FirstLaunchSheet* sheet() const { return mSheet; }

signals:
    // The sheet has faded out after the step became closed.
    void closed();

private:
    void follow(FirstLaunch::Step step);

    ContentView& mContent;
    FirstLaunch& mModel;
    InWindowPanelAnchor* mAnchor = nullptr;
    QPointer<FirstLaunchSheet> mSheet;
};

} // namespace corvane
