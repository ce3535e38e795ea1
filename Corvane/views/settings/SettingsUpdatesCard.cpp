/*
 * Builds the settings card for updates from a snapshot of the checker's state, and replaces the
 * card's whole section when that snapshot changes. The checker's change signal runs sync, which
 * refreshes the switch, takes a new snapshot and calls rebuild only if it differs from the stored
 * one. Checking goes through the SettingsUpdates object, while downloading and the automatic
 * setting go straight to the checker. addSettingsUpdatesCard picks the rows from the search and
 * passes that object's answers on to the context.
 */
#include "Corvane/views/settings/SettingsUpdatesCard.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsRowChrome.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// These names are lookup keys as well as shown text: the context derives each row's search
// keywords from them, and the automatic row's caption is found by name. A new wording here has to
// match the settings words too.
const QString updatesVersionName = u"Version"_s;
const QString updatesAutomaticName = u"Check for updates automatically"_s;

PushButton* updatesCardButton(const QString& title, bool isDefault, std::function<void()> action, const Theme& theme)
{
    return new PushButton(
        {title, MacControlSize::regular, isDefault, true, false, std::nullopt, std::nullopt, std::nullopt},
        std::move(action), theme);
}

} // namespace

QString SettingsUpdatesCard::noFeedCaption()
{
    return u"This build has no release feed, so Corvane never checks for updates and sends nothing to ask."_s;
}

// The snapshot must be taken before rebuild, which reads it for the version row and the footer.
// The options have been moved into the member by then, so the body reads mOptions and not the
// parameter.
SettingsUpdatesCard::SettingsUpdatesCard(UpdateChecker& updates, SettingsUpdates& pane, Options options,
                                         const Theme& theme, QWidget* parent)
    : QWidget(parent), mUpdates(&updates), mPane(&pane), mOptions(std::move(options)), mTheme(theme),
      mLayout(new QVBoxLayout(this))
{
    mLayout->setContentsMargins(0, 0, 0, 0);
    mState = SettingsUpdatesState::of(updates, mOptions.now(), mOptions.zone);
    rebuild();
    connect(&updates, &UpdateChecker::changed, this, &SettingsUpdatesCard::sync);
}

void SettingsUpdatesCard::sync()
{
    // The guarded pointer turns null once the checker is destroyed.
    if (!mUpdates)
        return;
    // The switch reads the checker through its binding and not from the snapshot, so it is
    // refreshed even when the states compare equal and no rebuild follows.
    if (mSwitch)
        mSwitch->refresh();
    SettingsUpdatesState state = SettingsUpdatesState::of(*mUpdates, mOptions.now(), mOptions.zone);
    // An equal state keeps the present widgets, and with them such things as keyboard focus, which
    // a rebuild would throw away.
    if (state == mState)
        return;
    mState = std::move(state);
    rebuild();
}

void SettingsUpdatesCard::rebuild()
{
    // On the first call this deletes null, which does nothing. Later the old section goes along
    // with its child widgets, so the pointers to the parts are cleared at once; a part that is not
    // made again then reads as null through its accessor.
    delete mSection;
    mVersionRow = nullptr;
    mVersionLine = mVersionText = mEndText = nullptr;
    mCheckNow = mDownload = nullptr;
    mAutomaticRow = nullptr;
    mSwitch = nullptr;

    std::vector<QWidget*> rows;
    if (mOptions.showsVersion)
        rows.push_back(makeVersionRow());
    if (mOptions.showsAutomatic) {
        // The bindings capture this guarded copy and test it at each call, so they do not depend
        // on the card or on the checker still being there.
        const QPointer<UpdateChecker> updates = mUpdates;
        // A build without a release feed has nothing to check: the switch shows off and stays so.
        const bool hasFeed = updates && updates->siteDomain();
        const QString caption = hasFeed ? mOptions.automaticCaption : noFeedCaption();
        // Reading needs both a feed and the stored choice: with the choice on but no site domain
        // the switch shows off. Writing is skipped without a feed, so the stored choice stays as
        // it was.
        mSwitch = new MacToggle(
            Binding<bool>{[updates] { return updates && updates->siteDomain() && updates->checksAutomatically(); },
                          [updates](const bool& on) {
                              if (updates && updates->siteDomain())
                                  updates->setChecksAutomatically(on);
                          }},
            MacToggle::Options{.label = updatesAutomaticName,
                               .kind = MacToggle::Kind::switch_,
                               .size = MacControlSize::regular,
                               .caption = caption,
                               .showsLabel = false,
                               .isEnabled = hasFeed,
                               .whyDisabled = hasFeed ? std::nullopt : std::optional(UpdateChecker::noFeedText()),
                               .help = std::nullopt},
            mTheme);
        mAutomaticRow = new SettingsRow(updatesAutomaticName, caption, hasFeed, mSwitch, mTheme);
        mAutomaticRow->setWash(mOptions.automaticWash);
        rows.push_back(mAutomaticRow);
    }
    // Without a last check there is no footer at all, not an empty one.
    QWidget* footer = mState.lastChecked ? SettingsSection::footerText(*mState.lastChecked, mTheme) : nullptr;
    mSection = new SettingsSection(u"Updates"_s, rows, nullptr, footer, mTheme, this);
    mLayout->addWidget(mSection);
}

// Lays out the version at the left and one of three endings at the right, all from the stored
// snapshot. It sets the part pointers as it goes, so rebuild must have cleared them first.
QWidget* SettingsUpdatesCard::makeVersionRow()
{
    auto* content = new QWidget;
    content->setMinimumHeight(versionMinimumHeight);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(versionSpacing);

    // "Version" and the version in the secondary colour, as one line.
    auto* line = new QWidget(content);
    auto* words = new QHBoxLayout(line);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(0);
    mVersionLine = new SettingsText(updatesVersionName, TypeStyle::body, Palette::textPrimary, false, mTheme, line);
    words->addWidget(mVersionLine);
    if (mState.version) {
        // The layout between the two labels has no spacing, so the gap is the leading space of
        // this text: "Version" and " 1.4" read as "Version 1.4".
        mVersionText =
            new SettingsText(u" "_s + *mState.version, TypeStyle::body, Palette::textSecondary, false, mTheme, line);
        words->addWidget(mVersionText);
    }
    words->addStretch(1);
    row->addWidget(line, 1, Qt::AlignVCenter);

    auto* end = new QWidget(content);
    // The fixed width keeps the ending at its size hint, while the version line, with stretch 1,
    // takes the rest of the row.
    end->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(endSpacing);
    const QPointer<UpdateChecker> updates = mUpdates;
    // The kind decides which pointers are set: checking sets only the end text, checkNow only its
    // button, and ready the end text and, given a download URL, the download button.
    switch (mState.end.kind) {
    case SettingsUpdatesState::VersionEnd::Kind::checking:
        mEndText =
            new SettingsText(u"Checking\u2026"_s, TypeStyle::control, Palette::textSecondary, false, mTheme, end);
        endRow->addWidget(mEndText, 0, Qt::AlignVCenter);
        break;
    case SettingsUpdatesState::VersionEnd::Kind::checkNow:
        mCheckNow = updatesCardButton(
            u"Check Now"_s, false,
            [pane = mPane] {
                // The check runs through the guarded SettingsUpdates pointer, and a click does
                // nothing once that object is gone.
                if (pane)
                    pane->check();
            },
            mTheme);
        endRow->addWidget(mCheckNow, 0, Qt::AlignVCenter);
        break;
    case SettingsUpdatesState::VersionEnd::Kind::ready:
        mEndText = new SettingsText(ReleaseInfo::shortVersion(mState.end.version) + u" is ready"_s, TypeStyle::control,
                                    Palette::textPrimary, false, mTheme, end);
        endRow->addWidget(mEndText, 0, Qt::AlignVCenter);
        // A build without a download page offers none.
        if (mUpdates && mUpdates->downloadURL()) {
            mDownload = updatesCardButton(
                u"Download"_s, true,
                [updates] {
                    if (updates)
                        updates->download();
                },
                mTheme);
            endRow->addWidget(mDownload, 0, Qt::AlignVCenter);
        }
        break;
    }
    row->addWidget(end, 0, Qt::AlignVCenter);

    mVersionRow = new SettingsRowChrome(content, true, mTheme);
    mVersionRow->setWash(mOptions.versionWash);
    return mVersionRow;
}

// Adds nothing when the search admits neither row. If it admits only one, the card is built with
// that row alone, and each row keeps the wash of its own keywords.
void addSettingsUpdatesCard(SettingsPaneFrame& frame, SettingsPaneContext& context, UpdateChecker& updates)
{
    const QString versionKeywords = context.rowKeywords(updatesVersionName);
    const QString automaticKeywords = context.rowKeywords(updatesAutomaticName);
    const bool showsVersion = context.rowMatches(versionKeywords);
    const bool showsAutomatic = context.rowMatches(automaticKeywords);
    if (!showsVersion && !showsAutomatic)
        return;
    // The SettingsUpdates object is a direct child of the context, so a later call finds it here
    // and reuses it. Making one per call would leave several objects, each with its own connection
    // reporting answers. The empty name matches a child of any name.
    auto* pane = context.findChild<SettingsUpdates*>(QString(), Qt::FindDirectChildrenOnly);
    if (!pane) {
        pane = new SettingsUpdates(updates, &context);
        QObject::connect(pane, &SettingsUpdates::answerChanged, &context, [pane, &context] {
            // A change that leaves no answer is not passed on, so the context is told only of
            // actual answers.
            if (pane->answer())
                context.setUpdatesAnswer(pane->answer());
        });
    }
    // The words may have no such row, or the row no caption; both end as an empty string. The
    // clock and zone are left at the defaults of Options.
    const SettingsWords::Row* automatic = context.words().row(updatesAutomaticName);
    frame.addContent(new SettingsUpdatesCard(
        updates, *pane,
        SettingsUpdatesCard::Options{.showsVersion = showsVersion,
                                     .showsAutomatic = showsAutomatic,
                                     .versionWash = context.rowWash(versionKeywords),
                                     .automaticWash = context.rowWash(automaticKeywords),
                                     .automaticCaption =
                                         automatic ? automatic->captionFor(QString()).value_or(QString()) : QString()},
        context.theme()));
}

} // namespace corvane
