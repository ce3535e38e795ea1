#pragma once

#include "Corvane/app/HeardFrom.h"
#include "Corvane/app/SiteAddress.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace corvane {

class Preferences;

// The two legal pages the welcome page links, in this order.
enum class LegalLink : std::uint8_t { privacy, terms };

// The page's address under the maker's site root ("privacy", "terms"): the build's root unless
// one is given. None for an empty root, or one that is not an https address ending in "/".
std::optional<QUrl> legalLinkURL(LegalLink link, const QString& siteRoot = siteRootSetting());
// Both pages, in order.
inline constexpr std::array<LegalLink, 2> legalLinks{LegalLink::privacy, LegalLink::terms};

// How the first-launch answer is recorded as the first-run event: record alone, after the sheet
// is stored as no longer owed; or finish, when set, which records it, stores that and sends the
// queue.
struct FirstLaunchRecording {
    std::function<void(HeardFrom)> record;
    std::function<void(HeardFrom)> finish = {};
};

// The first-launch sheet's model: which page it is on, the domain its answer goes to, how the
// answer reaches usage analytics and the action that opens a web address.
class FirstLaunch final : public QObject {
    Q_OBJECT

public:
    enum class Step : std::uint8_t { welcome, question, closed };
    using UrlOpener = std::function<void(const QUrl&)>;

    using Recording = FirstLaunchRecording;

    // siteRoot: where the legal pages live, the build's root by default.
    FirstLaunch(Step step, Preferences& defaults, Recording recording = {}, UrlOpener openURL = {},
                QString siteRoot = siteRootSetting(), QObject* parent = nullptr);

    Step step() const { return mStep; }
    // Moves the sheet to a page; closed finishes it.
    void setStep(Step step);
    Preferences& defaults() const { return mDefaults; }
    // The answer to where the user heard of the program (skipped for Skip and Escape), taken
    // only on the question page: the sheet is no longer owed, closes, and the answer is
    // recorded once. Anywhere else it does nothing.
    void answer(HeardFrom heardFrom);
    const std::optional<HeardFrom>& answered() const { return mAnswered; }
    // A legal page's address under this launch's site root.
    std::optional<QUrl> legalURL(LegalLink link) const { return legalLinkURL(link, mSiteRoot); }
    // Opens a legal page; any other address is left alone.
    void openURL(const QUrl& url) const;

    // What this build sends out: usage data (its analytics client is configured) and update
    // checks (it has a release feed). Neither until told.
    struct Outreach {
        bool usageData = false;
        bool updateChecks = false;
    };
    void setOutreach(Outreach outreach) { mOutreach = outreach; }
    const Outreach& outreach() const { return mOutreach; }
    // True when the build has neither legal page to agree to.
    bool hasNoPolicies() const;
    // The welcome page's line then: what the build sends and checks, in plain words.
    QString noPoliciesLine() const;

    // Keys whose presence shows that the program has run for this user before.
    static const std::array<QString, 6>& existingUserKeys();

    // Whether the sheet is owed: the stored answer when there is one; otherwise due exactly
    // when no file exists at storeURL and none of the existing-user keys is present, an answer
    // that is then stored under "firstLaunchSheetPending".
    static bool isSheetPending(const std::filesystem::path& storeURL, Preferences& defaults);

signals:
    void stepChanged(corvane::FirstLaunch::Step step);

private:
    Step mStep;
    Preferences& mDefaults;
    Recording mRecording;
    UrlOpener mOpenURL;
    QString mSiteRoot;
    Outreach mOutreach;
    std::optional<HeardFrom> mAnswered;
};

} // namespace corvane
