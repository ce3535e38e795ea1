/*
 * Lets one spot override the app's analysis settings, through a gear and the popup it opens. Reads
 * and writes go through short-lived SpotOverrideEditor values made over the session, so neither
 * widget keeps overrides of its own. The popup follows the session, the board and the preferences:
 * it updates its rows in place, and rebuilds them when the street changes. The gear tells whether
 * the shown board has a known flop and whether the spot differs from Settings, using strength
 * groups it caches from the preferences.
 */
#include "Corvane/views/analysis/SpotAnalysisGear.h"

#include "Corvane/analysis/AnalysisInputs.h"
#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

SpotAnalysisOverridePopup::SpotAnalysisOverridePopup(SpotSession& session, Preferences& defaults,
                                                     std::function<void()> close, std::function<void()> openSettings,
                                                     const Theme& theme, QWidget* parent)
    : QWidget(parent), mSession(&session), mDefaults(defaults), mClose(std::move(close)),
      mOpenSettings(std::move(openSettings)), mTheme(theme)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Needs the column above, since build() adds the frame to layout(), and comes before the
    // connections because follow() uses the frame and rows it makes.
    build();
    connect(&session, &SpotSession::analysisOverridesChanged, this, &SpotAnalysisOverridePopup::follow);
    connect(&session, &SpotSession::analysisShownChanged, this, &SpotAnalysisOverridePopup::follow);
    // The analyzer is looked up once, here. Its connection is kept in mBoardWatch so that the
    // destructor can end it.
    if (session.analyzer())
        mBoardWatch = session.analyzer()->boardChanged.connect([this] { follow(); });
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (AnalysisCatalog::settingByKey().contains(key.toStdString()))
            follow();
    });
}

SpotAnalysisOverridePopup::~SpotAnalysisOverridePopup()
{
    // The callback holds a bare this, so it must not outlive the popup.
    mBoardWatch.disconnect();
}

// Collects the app-wide text of each catalogue setting, the values a spot's overrides are compared
// with.
SpotOverrideEditor::Globals SpotAnalysisOverridePopup::settingsValues(const Preferences& defaults)
{
    const AnalysisSettingsReader reader(defaults);
    SpotOverrideEditor::Globals values;
    for (const AnalysisCatalog::Setting& setting : AnalysisCatalog::settings())
        values.emplace(setting.key, reader.appWideText(setting.key));
    return values;
}

// Made anew on each call, so it sees the preferences as they are now. It dereferences mSession, so
// callers check that first.
SpotOverrideEditor SpotAnalysisOverridePopup::editor() const
{
    return {*mSession, settingsValues(mDefaults), {}};
}

int SpotAnalysisOverridePopup::street() const
{
    if (!mSession)
        return 0;
    const BoardAnalyzer::Board board = SpotAnalysisGear::shownBoard(*mSession);
    const int count = int(board.size());
    // Until the flop is known, later cards do not count: five cards with an unknown flop give 2,
    // while four with a known flop give 4.
    return AnalysisInputs::flopIsKnown(board) ? count : std::min(count, 2);
}

SpotPopupRow* SpotAnalysisOverridePopup::row(std::string_view key) const
{
    // mRowSpecs and mRows run in parallel, filled in the same order by build(), so one index
    // serves both.
    for (std::size_t index = 0; index < mRowSpecs.size(); ++index)
        if (mRowSpecs[index].key == key)
            return mRows[index];
    return nullptr;
}

void SpotAnalysisOverridePopup::build()
{
    // The old widgets go first, and the lists are emptied with them because they hold bare
    // pointers to that build's rows and controls.
    delete mFrame;
    mRows.clear();
    mRefreshes.clear();
    mStreet = street();
    mRowSpecs = SpotOverrideEditor::rows(mStreet);
    const SpotOverrideEditor now = editor();
    std::vector<QWidget*> rows;
    for (const SpotOverrideRow& spec : mRowSpecs) {
        // Copied for the callbacks, which run later: spec refers into mRowSpecs, and the next
        // build replaces that.
        const std::string key = spec.key;
        auto* row = new SpotPopupRow(
            QString::fromStdString(spec.title), now.marks(spec), now.isLive(spec),
            spec.dependency ? std::optional(QString::fromStdString(spec.dependency->hint)) : std::nullopt,
            [this, key] {
                if (mSession)
                    editor().useDefault(key);
            },
            makeControl(spec), mTheme);
        mRows.push_back(row);
        rows.push_back(row);
    }
    // The shown binding always reads true, as the popup exists only while open; writing false to
    // it runs mClose.
    mFrame = new SpotPopupFrame({title,
                                 u"Changes here apply to this spot only and save with it. A dot marks a row that "
                                 u"differs from Settings."_s,
                                 now.hasKnownOverrides(),
                                 [this] {
                                     if (mSession)
                                         editor().clearAll();
                                 },
                                 {[] { return true; },
                                  [this](const bool& shown) {
                                      if (!shown && mClose)
                                          mClose();
                                  }},
                                 mOpenSettings},
                                std::move(rows), mTheme, this);
    layout()->addWidget(mFrame);
}

// A flag gets a toggle and any other setting a pop-up of its choices. Both read and write through
// a fresh editor(), and each leaves a refresh in mRefreshes so that follow() can make it read its
// value again.
QWidget* SpotAnalysisOverridePopup::makeControl(const SpotOverrideRow& row)
{
    const std::string key = row.key;
    const QString name = QString::fromStdString(row.title);
    if (row.control.isFlag()) {
        auto* toggle = new MacToggle({[this, key] { return mSession && editor().isOn(key); },
                                      [this, key](const bool& on) {
                                          if (mSession)
                                              editor().setOn(key, on);
                                      }},
                                     {name, MacToggle::Kind::switch_, MacControlSize::mini, std::nullopt, false, true,
                                      std::nullopt, std::nullopt},
                                     mTheme);
        toggle->setAccessibleName(name);
        mRefreshes.push_back([toggle] { toggle->refresh(); });
        return toggle;
    }
    std::vector<PopUpButton::Choice<QString>> choices;
    // The raw text is what the binding reads and writes; the label is what the user sees.
    for (const AnalysisCatalog::Choice& choice : row.control.choices)
        choices.push_back({QString::fromUtf8(choice.raw), QString::fromUtf8(choice.label), std::nullopt});
    auto* popUp = new PopUpButton(
        std::move(choices),
        Binding<QString>{[this, key] { return mSession ? QString::fromStdString(editor().choice(key)) : QString(); },
                         [this, key](const QString& raw) {
                             if (mSession)
                                 editor().setChoice(key, raw.toStdString());
                         }},
        {name, MacControlSize::small, false, true, std::nullopt, std::nullopt}, mTheme);
    popUp->setAccessibleName(name);
    // At its own size: the name takes the spare width.
    popUp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mRefreshes.push_back([popUp] { popUp->refresh(); });
    return popUp;
}

void SpotAnalysisOverridePopup::follow()
{
    if (!mSession)
        return;
    // The rows depend on the street, so going from 3 to 4 asks for a new set. build() reads the
    // current values itself, which leaves nothing more to update.
    if (street() != mStreet) {
        build();
        return;
    }
    // One editor serves the whole pass, so the settings are read once and all marks are judged
    // against the same values.
    const SpotOverrideEditor now = editor();
    for (std::size_t index = 0; index < mRowSpecs.size(); ++index) {
        mRows[index]->setMarks(now.marks(mRowSpecs[index]));
        mRows[index]->setLive(now.isLive(mRowSpecs[index]));
    }
    for (const std::function<void()>& refresh : mRefreshes)
        refresh();
    mFrame->setCanReset(now.hasKnownOverrides());
}

SpotAnalysisGear::SpotAnalysisGear(SpotSession& session, Preferences& defaults, std::function<void()> openSettings,
                                   const Theme& theme, QWidget* parent)
    : SpotOverrideGear(label, SettingsPane::analysis, session, std::move(openSettings), theme, parent),
      mDefaults(defaults)
{
    setObjectName(u"spot-analysis-gear"_s);
    // Read before the closing follow(), since differs() compares against mGroups.
    readGroups();
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key != StrengthGroupsState::storageKey)
            return;
        readGroups();
        follow();
    });
    follow();
}

// The board of the analysis on show wins over the analyzer's current one; with neither, the board
// is empty.
BoardAnalyzer::Board SpotAnalysisGear::shownBoard(const SpotSession& session)
{
    if (const auto& shown = session.analysisShown())
        return shown->inputs.board;
    return session.analyzer() ? session.analyzer()->board() : BoardAnalyzer::Board();
}

SpotOverrideEditor SpotAnalysisGear::editor() const
{
    // Unlike the popup's editor, this one gets no app-wide values but is handed the cached groups.
    // Callers check session() first.
    return {*session(), {}, mGroups};
}

bool SpotAnalysisGear::showsOnBoard() const
{
    if (!session())
        return false;
    const BoardAnalyzer::Board board = shownBoard(*session());
    // Needs at least three cards and a known flop, so three cards with an unknown one among them
    // give false.
    return board.size() > 2 && AnalysisInputs::flopIsKnown(board);
}

bool SpotAnalysisGear::differs() const
{
    return session() && editor().differsFromSettings();
}

QWidget* SpotAnalysisGear::makePopup()
{
    // The popup closes through the gear, which keeps the gear's own shown state in step.
    auto* popup = new SpotAnalysisOverridePopup(
        *session(), mDefaults, [this] { setPopupShown(false); }, openSettingsAction(), theme());
    mPopup = popup;
    return popup;
}

void SpotAnalysisGear::readGroups()
{
    std::optional<QString> text = mDefaults.string(StrengthGroupsState::storageKey);
    // Unchanged text keeps the groups already loaded. A missing preference never matches, so it
    // loads again each time.
    if (mGroupsText && text == mGroupsText)
        return;
    mGroups = StrengthGroupsState::load(mDefaults);
    // Read again after loading, so the cached text is what the preferences hold at that point.
    mGroupsText = mDefaults.string(StrengthGroupsState::storageKey);
}

} // namespace corvane
