#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/MatrixCellColorMode.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SampleCellsView.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SuitSymbolsView.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString cellColorKey = u"matrixCellColorMode"_s;

QString appearanceText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

SegmentedControl::Options appearanceSegmentOptions(const QString& name)
{
    return {name, MacControlSize::regular, 0, true, std::nullopt, std::nullopt};
}

// The words row's choices as segments: the stored text as value, the shown word as title.
std::vector<SegmentedControl::Segment<QString>> appearanceSegments(const SettingsWords::Row& row)
{
    std::vector<SegmentedControl::Segment<QString>> segments;
    for (const AnalysisCatalog::Choice& choice : row.choices)
        segments.push_back({appearanceText(choice.raw), appearanceText(choice.label), std::nullopt});
    return segments;
}

// A control and what stands before it, side by side.
QWidget* appearancePair(QWidget* first, QWidget* control, int spacing)
{
    auto* pair = new QWidget;
    auto* line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    line->addWidget(first, 0, Qt::AlignVCenter);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return pair;
}

SettingsRow* appearanceRow(CorvaneSettingsView& view, const QString& name, QWidget* control)
{
    const SettingsWords::Row* words = view.words().row(name);
    auto* row = new SettingsRow(name, words ? words->captionFor(QString()) : std::nullopt, true, control, view.theme());
    row->setWash(view.rowWash(settingsRowKeywords(view.words(), name)));
    return row;
}

bool appearanceRowShown(CorvaneSettingsView& view, const QString& name)
{
    return view.rowMatches(settingsRowKeywords(view.words(), name));
}

SettingsRow* themeRow(CorvaneSettingsView& view, AppSettings& settings)
{
    std::vector<SegmentedControl::Segment<ThemeMode>> segments;
    for (ThemeMode mode : allThemeModes)
        segments.push_back({mode, rawValue(mode), std::nullopt});
    auto* control =
        new SegmentedControl(segments,
                             Binding<ThemeMode>{[&settings] { return settings.themeMode(); },
                                                [&settings](const ThemeMode& mode) { settings.setThemeMode(mode); }},
                             appearanceSegmentOptions(u"Theme"_s), view.theme());
    QObject::connect(&settings, &AppSettings::themeModeChanged, control, &SegmentedControl::refresh);
    return appearanceRow(view, u"Theme"_s, control);
}

SettingsRow* cardColorsRow(CorvaneSettingsView& view, AppSettings& settings)
{
    const SettingsWords::Row& words = *view.words().row(u"Card colors");
    std::vector<SegmentedControl::Segment<CardColorMode>> segments;
    for (CardColorMode mode : allCardColorModes)
        segments.push_back({mode, words.label(rawValue(mode)), std::nullopt});
    auto* control = new SegmentedControl(
        segments,
        Binding<CardColorMode>{[&settings] { return settings.cardColorMode(); },
                               [&settings](const CardColorMode& mode) { settings.setCardColorMode(mode); }},
        appearanceSegmentOptions(u"Card colors"_s), view.theme());
    auto* symbols = new SuitSymbolsView(settings.cardColorMode(), view.theme());
    QObject::connect(&settings, &AppSettings::cardColorModeChanged, control, [control, symbols](CardColorMode mode) {
        control->refresh();
        symbols->setMode(mode);
    });
    return appearanceRow(view, u"Card colors"_s, appearancePair(symbols, control, 12));
}

SettingsRow* gridColorsRow(CorvaneSettingsView& view)
{
    Preferences& defaults = view.values().defaults();
    auto* control =
        new SegmentedControl(appearanceSegments(*view.words().row(u"Range grid colors")),
                             Binding<QString>{[&defaults] { return rawValue(storedMatrixCellColorMode(defaults)); },
                                              [&view](const QString& raw) { view.values().setCellColorRaw(raw); }},
                             appearanceSegmentOptions(u"Range grid colors"_s), view.theme());
    auto* cells = new SampleCellsView(storedMatrixCellColorMode(defaults), view.theme());
    QObject::connect(&defaults, &Preferences::changed, control, [control, cells, &defaults](const QString& key) {
        if (key != cellColorKey)
            return;
        control->refresh();
        cells->setMode(storedMatrixCellColorMode(defaults));
    });
    return appearanceRow(view, u"Range grid colors"_s, appearancePair(cells, control, 8));
}

SettingsRow* windowShapeRow(CorvaneSettingsView& view, AppSettings& settings)
{
    const QString name = u"Allow any window shape"_s;
    // The row shows the label and caption; the switch only carries them for a screen reader.
    auto* control =
        new MacToggle(Binding<bool>{[&settings] { return settings.windowShape().anyShape; },
                                    [&settings](const bool& on) { settings.setWindowShape(WindowShapePolicy{on}); }},
                      MacToggle::Options{.label = name,
                                         .kind = MacToggle::Kind::switch_,
                                         .size = MacControlSize::regular,
                                         .caption = view.words().row(name)->captionFor(QString()),
                                         .showsLabel = false,
                                         .isEnabled = true,
                                         .whyDisabled = std::nullopt,
                                         .help = std::nullopt},
                      view.theme());
    QObject::connect(&settings, &AppSettings::windowShapeChanged, control, &MacToggle::refresh);
    return appearanceRow(view, name, control);
}

} // namespace

void fillAppearancePane(SettingsPaneFrame& frame, CorvaneSettingsView& view, AppSettings& settings)
{
    std::vector<QWidget*> looks;
    if (appearanceRowShown(view, u"Theme"_s))
        looks.push_back(themeRow(view, settings));
    if (appearanceRowShown(view, u"Card colors"_s))
        looks.push_back(cardColorsRow(view, settings));
    if (appearanceRowShown(view, u"Range grid colors"_s))
        looks.push_back(gridColorsRow(view));
    if (!looks.empty())
        frame.addContent(new SettingsSection(std::nullopt, looks, nullptr, nullptr, view.theme()));
    if (appearanceRowShown(view, u"Allow any window shape"_s))
        frame.addContent(
            new SettingsSection(std::nullopt, {windowShapeRow(view, settings)}, nullptr, nullptr, view.theme()));
}

void fillSpotPane(SettingsPaneFrame& frame, CorvaneSettingsView& view)
{
    const QString name = u"Starts with"_s;
    if (!appearanceRowShown(view, name))
        return;
    Preferences& defaults = view.values().defaults();
    const SettingsWords::Row& words = *view.words().row(name);
    auto* control = new SegmentedControl(
        appearanceSegments(words),
        Binding<QString>{[&defaults] { return appearanceText(rawValue(spotStartsWith(defaults))); },
                         [&view](const QString& raw) { view.values().setStartsWithRaw(raw); }},
        appearanceSegmentOptions(name), view.theme());
    const QString key = appearanceText(spotStartsWithKey);
    QObject::connect(&defaults, &Preferences::changed, control, [control, key](const QString& changed) {
        if (changed == key)
            control->refresh();
    });
    frame.addContent(
        new SettingsSection(words.section, {appearanceRow(view, name, control)}, nullptr, nullptr, view.theme()));
}

} // namespace corvane
