#include "Corvane/views/main/WindowStandIns.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/RawValueTable.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr auto settingsPaneNames = rawValueTable<SettingsPane>("Appearance", "Home", "Spot", "Analysis", "Preflop",
                                                               "Strength Groups", "Privacy & Updates");

QString quotedName(const QString& name)
{
    return u"“"_s + (name.isEmpty() ? u"Untitled"_s : name) + u"”"_s;
}

} // namespace

std::optional<SettingsPane> settingsPaneFromName(QStringView name)
{
    return settingsPaneNames.find(name.toString().toStdString());
}

QString settingsPaneName(SettingsPane pane)
{
    return QString::fromUtf8(settingsPaneNames.text(pane));
}

std::optional<SettingsPane>& requestedSettingsPane()
{
    static std::optional<SettingsPane> requested;
    return requested;
}

SettingsPaneStandIn::SettingsPaneStandIn(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(u"Settings"_s);
}

void SettingsPaneStandIn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeRequestedPane();
}

void SettingsPaneStandIn::takeRequestedPane()
{
    mPane = std::exchange(requestedSettingsPane(), std::nullopt);
}

std::optional<Toast::Spec> requestSaveSpot(SpotSession* active, SpotStore& store, TabManager& tabs,
                                           const std::function<void()>& beep)
{
    if (!active) {
        beep();
        return std::nullopt;
    }
    if (active->isDraft() || active->name().isEmpty()) {
        tabs.raiseSaveSheet(SaveSheetPresentation::Sheet::spot);
        return std::nullopt;
    }
    if (!store.write(*active))
        return std::nullopt;
    return Toast::Spec{.message = u"Saved "_s + quotedName(active->name()), .happened = true};
}

Confirmation deleteSpotPrompt(const QString& name)
{
    return Confirmation{
        .question = u"Delete "_s + quotedName(name) + u"?"_s,
        .message = u"This removes the spot everywhere and cannot be undone."_s,
        .answers = {{u"Delete"_s, Confirmation::Answer::Role::destructive},
                    {u"Cancel"_s, Confirmation::Answer::Role::cancel}},
    };
}

Confirmation deleteSpotsConfirmation(std::int64_t count)
{
    const QString counted = NumberFormat::grouped(count).toQString();
    const bool one = counted == u"1"_s;
    const QString plural = one ? QString() : u"s"_s;
    return Confirmation{
        .question = u"Delete "_s + counted + u" spot"_s + plural + u"?"_s,
        .message = u"This removes "_s + (one ? u"it"_s : u"them"_s) + u" everywhere and cannot be undone."_s,
        .answers = {{u"Delete "_s + counted + u" Spot"_s + plural, Confirmation::Answer::Role::destructive},
                    {u"Cancel"_s, Confirmation::Answer::Role::cancel}},
    };
}

} // namespace corvane
