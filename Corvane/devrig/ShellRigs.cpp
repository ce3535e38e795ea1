/*
 * Turns developer switches in the environment into actions on the main window, reached only
 * through Hooks. runStartupRigs first settles what is in front, a draft or Home, then opens the
 * sheets at once and gives the other actions to the scheduler with fixed delays. The small parsers
 * return none for text they cannot use, and the caller decides what that means. The gallery and
 * the window size work without admission by RigRun; the other switches need it.
 */
#include "Corvane/devrig/ShellRigs.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/RigRun.h"
#include "Corvane/devrig/StagingRigs.h"
#include "Corvane/devrig/TabSwitchLoop.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <array>
#include <charconv>

using namespace Qt::StringLiterals;

namespace corvane::ShellRigs {

namespace {

// Keeps a variable that is set but empty apart from one that is absent, which value() alone would
// not.
std::optional<QString> variable(const QProcessEnvironment& environment, const QString& name)
{
    if (!environment.contains(name))
        return std::nullopt;
    return environment.value(name);
}

} // namespace

Scheduler timerScheduler()
{
    return [](std::chrono::milliseconds delay, std::function<void()> work) {
        // With the application as context, the work runs on its thread and is dropped if the
        // application goes first.
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(work));
    };
}

bool stagesHome(const QProcessEnvironment& environment)
{
    return std::ranges::any_of(
        std::array{u"CORVANE_FOLDERS_DRAGWASH"_s, u"CORVANE_TAGS_EDITOR"_s, u"CORVANE_FOLDERS_SELECT"_s},
        [&environment](const QString& name) { return environment.contains(name); });
}

bool isRigRun(const QProcessEnvironment& environment)
{
    if (!RigRun::hasRigVariable(environment))
        return false;
    // One of these names outweighs other rig names: CORVANE_P14_RIG together with CORVANE_HH_ENTRY
    // is no rig run.
    for (const QString& name : {u"CORVANE_P10_SWITCHLOOP"_s, u"CORVANE_HH_IMPORT"_s, u"CORVANE_HH_ENTRY"_s})
        if (environment.contains(name))
            return false;
    return true;
}

std::optional<std::int64_t> wholeNumber(const QString& value)
{
    static const QRegularExpression form(u"^[+-]?[0-9]+$"_s);
    if (!form.match(value).hasMatch())
        return std::nullopt;
    // The pattern has let through only ASCII signs and digits, so Latin-1 loses nothing and there
    // is at least one character to look at. "+7" gives 7, while 9223372036854775808 is out of
    // range and gives none.
    const QByteArray text = value.toLatin1();
    const char* begin = text.constData();
    // from_chars reads a minus sign but not a plus.
    if (*begin == '+')
        ++begin;
    std::int64_t number = 0;
    const auto [stop, error] = std::from_chars(begin, text.constData() + text.size(), number);
    if (error != std::errc())
        return std::nullopt;
    return number;
}

std::optional<int> playerCount(const QString& value)
{
    const auto number = wholeNumber(value);
    // Checked at 64 bits before narrowing, so 4294967298 is refused instead of turning into 2.
    if (!number || *number < 2 || *number > 9)
        return std::nullopt;
    return int(*number);
}

std::optional<QUrl> importFile(const QString& value)
{
    if (value == u"1"_s)
        return std::nullopt;
    // An absolute path stays as it is. A file really named "1" has to be given as "./1".
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(value));
}

std::optional<QSizeF> windowSize(const QString& value)
{
    std::vector<double> numbers;
    // Pieces that do not read as numbers are skipped, not counted: "1200xabcx800" still gives 1200
    // by 800.
    for (const QString& piece : value.split(u'x', Qt::SkipEmptyParts))
        if (const auto number = readNumber(piece.toStdString()))
            numbers.push_back(*number);
    if (numbers.size() != 2)
        return std::nullopt;
    return QSizeF(numbers[0], numbers[1]);
}

void runStartupRigs(const QProcessEnvironment& environment, const Hooks& hooks, const Scheduler& schedule)
{
    const bool admitted = RigRun::admits(environment);
    // A tab that is already active is kept, and no draft is added.
    if (admitted && isRigRun(environment) && !hooks.tabs.activeSession())
        hooks.tabs.newDraftSession(std::nullopt);
    // The Home page's stages show only on Home, which a draft or a restored tab would cover.
    if (admitted && stagesHome(environment))
        hooks.tabs.setActiveID(std::nullopt);

    if (admitted) {
        if (const auto value = variable(environment, u"CORVANE_HH_IMPORT"_s))
            hooks.stageHHImport(importFile(*value));
        if (const auto value = variable(environment, u"CORVANE_HH_ENTRY"_s))
            hooks.stageHandEntry(playerCount(*value));
    }
    if (environment.contains(u"CORVANE_GALLERY"_s) && environment.value(u"CORVANE_GALLERY"_s) == u"1"_s)
        schedule(galleryDelay, hooks.openGallery);
    if (admitted) {
        if (environment.contains(u"CORVANE_P10_SWITCHLOOP"_s))
            TabSwitchLoop::start(hooks, schedule);
        if (const auto value = variable(environment, u"CORVANE_P14_RIG"_s))
            schedule(highlightDelay,
                     [&tabs = hooks.tabs, value = *value] { StagingRigs::stageAnalysisRow(tabs, value); });
        if (const auto value = variable(environment, u"CORVANE_SHOW_SETSHELL"_s))
            schedule(settingsDelay, [&bus = hooks.bus, pane = *value] {
                // An empty value posts an invalid QVariant, so the command names no pane.
                bus.post(Command::showSettingsWindow, pane.isEmpty() ? QVariant() : QVariant(pane));
            });
        // The hooks are copied because the work runs after this function has returned; the
        // references inside still need their targets alive.
        if (const auto value = variable(environment, u"CORVANE_P3_RIG"_s))
            schedule(tabStripDelay, [hooks, value = *value] { StagingRigs::stageTabStrip(value, hooks); });
    }
    if (const auto value = variable(environment, u"CORVANE_WINDOW"_s))
        if (const auto size = windowSize(*value))
            schedule(windowDelay, [frameWindow = hooks.frameWindow, size = *size] {
                // "1200x800" gives a frame at 40, 60 that is 1200 wide and 800 high.
                if (frameWindow)
                    frameWindow(QRect(windowLeft, windowTop, qRound(size.width()), qRound(size.height())));
            });
}

} // namespace corvane::ShellRigs
