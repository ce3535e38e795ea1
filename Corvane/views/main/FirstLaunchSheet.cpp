/*
 * Builds a sheet of two pages, a welcome and a grid of answers, and ties it to the model's step.
 * The buttons only call the model; its stepChanged signal reaches follow(), which gates the
 * header, labels the anchor, turns the sheet's page and presents or dismisses the panel. The sheet
 * is made in a callback given to the anchor, so follow() checks mSheet before using it, and a new
 * sheet reads the step from the model itself.
 */
#include "Corvane/views/main/FirstLaunchSheet.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HeaderBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {


struct FirstLaunchAnswer {
    HeardFrom heardFrom;
    QString title;
};

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// here is the order in the grid.
const QList<FirstLaunchAnswer>& firstLaunchAnswers()
{
    static const QList<FirstLaunchAnswer> answers{
        {HeardFrom::search, u"Search"_s}, {HeardFrom::ai, u"AI assistant"_s}, {HeardFrom::x, u"X"_s},
        {HeardFrom::reddit, u"Reddit"_s}, {HeardFrom::forum, u"Forum"_s},     {HeardFrom::video, u"Video"_s},
        {HeardFrom::friend_, u"A friend"_s}, {HeardFrom::other, u"Other"_s},  {HeardFrom::skipped, u"Skip"_s},
    };
    return answers;
}

// Plain text keeps markup from being interpreted. The colour is resolved for the appearance at the
// time of the call.
QLabel* plainLabel(const QString& text, const Theme& theme, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(theme.appearance()));
    label->setPalette(palette);
    return label;
}

} // namespace

// Both pages are built up front, and showStep() only chooses between them. The button handlers
// keep a reference to the model, so it must outlive the sheet.
FirstLaunchSheet::FirstLaunchSheet(FirstLaunch& model, const Theme& theme, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);

    mWelcome = new QWidget(this);
    auto* welcome = new QVBoxLayout(mWelcome);
    welcome->setContentsMargins(0, 0, 0, 0);
    welcome->setSpacing(14);
    welcome->addWidget(plainLabel(FirstLaunchPresenter::welcomeLabel, theme, mWelcome));
    welcome->addWidget(plainLabel(
        u"Study hold’em spots: ranges on the grid, a board, and live analysis and equity."_s, theme, mWelcome));
    auto* next = new QPushButton(u"Continue"_s, mWelcome);
    next->setAccessibleName(u"Continue"_s);
    // The page's default button: Return presses it.
    next->setDefault(true);
    next->setAutoDefault(true);
    connect(next, &QPushButton::clicked, this, [&model] { model.setStep(FirstLaunch::Step::question); });
    welcome->addWidget(next, 0, Qt::AlignRight);
    mContinue = next;
    layout->addWidget(mWelcome);

    mQuestion = new QWidget(this);
    auto* question = new QVBoxLayout(mQuestion);
    question->setContentsMargins(0, 0, 0, 0);
    question->setSpacing(14);
    question->addWidget(plainLabel(FirstLaunchPresenter::questionLabel, theme, mQuestion));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const QList<FirstLaunchAnswer>& answers = firstLaunchAnswers();
    for (qsizetype index = 0; index < answers.size(); ++index) {
        auto* button = new QPushButton(answers[index].title, mQuestion);
        button->setAccessibleName(answers[index].title);
        // A chip that has the focus answers Return as well as Space.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this,
                [&model, heardFrom = answers[index].heardFrom] { model.answer(heardFrom); });
        // Three to a row: index 5, Video, lands in row 1, column 2, counted from 0.
        grid->addWidget(button, int(index / 3), int(index % 3));
        mAnswers.append(button);
    }
    question->addLayout(grid);
    layout->addWidget(mQuestion);

    // Comes last, since it needs both pages and the buttons that take the focus.
    showStep(model.step());
}

void FirstLaunchSheet::showStep(FirstLaunch::Step step)
{
    // Any step other than question, closed included, shows the welcome page.
    const bool asking = step == FirstLaunch::Step::question;
    mWelcome->setVisible(!asking);
    mQuestion->setVisible(asking);
    setAccessibleName(asking ? FirstLaunchPresenter::questionLabel : FirstLaunchPresenter::welcomeLabel);
    // The keys go to the page's default button, or to its first answer; the panel hands them
    // over as it opens, and a page shown in an open sheet takes them at once.
    QWidget* first = asking ? static_cast<QWidget*>(mAnswers.value(0)) : mContinue;
    setFocusProxy(first);
    if (first && isVisible())
        first->setFocus(Qt::OtherFocusReason);
    // A hidden page takes no room in the layout, so the sheet is fitted again to the page now
    // shown.
    adjustSize();
}

FirstLaunchPresenter::FirstLaunchPresenter(ContentView& content, FirstLaunch& model, const Theme& theme)
    : QObject(&content), mContent(content), mModel(model)
{
    mAnchor = inWindowSheet(
        &content, true, welcomeLabel, theme,
        [this, &theme] {
            // The sheet has no parent yet as it is handed to the panel. The QPointer goes null by
            // itself when the sheet is destroyed.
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
        // The step is read when the timer fires, so a model that has closed in the meantime keeps
        // the sheet away. With the presenter as context, the call is dropped if the presenter is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (mModel.step() != FirstLaunch::Step::closed)
                mAnchor->setPresented(true);
        });
    });
    connect(&mModel, &FirstLaunch::stepChanged, this, &FirstLaunchPresenter::follow);
    // The connection catches later changes only, so the step the model already has is applied by
    // hand.
    follow(mModel.step());
}

void FirstLaunchPresenter::follow(FirstLaunch::Step step)
{
    const bool open = step != FirstLaunch::Step::closed;
    mContent.header()->setGated(open);
    if (!open) {
        // The model is already closed here, so the presentedChanged handler does not bring the
        // sheet back.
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
