/*
 * Builds the rows of the Appearance pane, each a control bound to a setting and, for the two
 * colour rows, a sample beside it. Theme, card colours and window shape are read from and written
 * to AppSettings, while the range grid colours go through the stored preferences of the context. A
 * control writes through its binding, and a change signal from the same source brings control and
 * sample back in step, wherever the change came from. The settings and the context are held by
 * reference and must outlive the rows.
 */
#include "Corvane/views/settings/AppearancePane.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/MatrixCellColorMode.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/settings/SampleCellsView.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsWordsRow.h"
#include "Corvane/views/settings/SuitSymbolsView.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The preference key that gridColorsRow listens for; changes under other keys leave that row
// alone.
const QString cellColorKey = u"matrixCellColorMode"_s;

// A control and what stands before it, side by side.
QWidget* appearancePair(QWidget* first, QWidget* control, int spacing)
{
    // Has no parent yet. Its layout makes both widgets its children, so they are destroyed
    // together with the pair.
    auto* pair = new QWidget;
    auto* line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    line->addWidget(first, 0, Qt::AlignVCenter);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return pair;
}

// The segments follow the order of allThemeModes and show the raw value of a mode as it is,
// without a lookup in the words.
SettingsRow* themeRow(SettingsPaneContext& context, AppSettings& settings)
{
    std::vector<SegmentedControl::Segment<ThemeMode>> segments;
    for (ThemeMode mode : allThemeModes)
        segments.push_back({mode, rawValue(mode), std::nullopt});
    auto* control =
        new SegmentedControl(segments,
                             Binding<ThemeMode>{[&settings] { return settings.themeMode(); },
                                                [&settings](const ThemeMode& mode) { settings.setThemeMode(mode); }},
                             settingsSegmentOptions(u"Theme"_s), context.theme());
    // Covers a change made outside this control, which then reads the mode again through its
    // binding.
    QObject::connect(&settings, &AppSettings::themeModeChanged, control, &SegmentedControl::refresh);
    return settingsWordsRow(context, u"Theme"_s, control);
}

// Unlike the theme, a card colour mode gets its segment label from the words, looked up by raw
// value. The words must hold a row named "Card colors", since the result is dereferenced directly.
SettingsRow* cardColorsRow(SettingsPaneContext& context, AppSettings& settings)
{
    const SettingsWords::Row& words = *context.words().row(u"Card colors");
    std::vector<SegmentedControl::Segment<CardColorMode>> segments;
    for (CardColorMode mode : allCardColorModes)
        segments.push_back({mode, words.label(rawValue(mode)), std::nullopt});
    auto* control = new SegmentedControl(
        segments,
        Binding<CardColorMode>{[&settings] { return settings.cardColorMode(); },
                               [&settings](const CardColorMode& mode) { settings.setCardColorMode(mode); }},
        settingsSegmentOptions(u"Card colors"_s), context.theme());
    auto* symbols = new SuitSymbolsView(settings.cardColorMode(), context.theme());
    // The control reads the mode again through its binding, while the symbols keep a mode of their
    // own and must be given the new one. The connection ends with control; symbols sits in the
    // same pair, so the captured pointer lasts as long as it is needed.
    QObject::connect(&settings, &AppSettings::cardColorModeChanged, control, [control, symbols](CardColorMode mode) {
        control->refresh();
        symbols->setMode(mode);
    });
    return settingsWordsRow(context, u"Card colors"_s, appearancePair(symbols, control, 12));
}

SettingsRow* gridColorsRow(SettingsPaneContext& context)
{
    // This setting has no signal of its own here, so the row listens to the general change signal
    // of the preferences and filters by key.
    Preferences& defaults = context.values().defaults();
    auto* control = new SegmentedControl(
        settingsWordsSegments(*context.words().row(u"Range grid colors")),
        Binding<QString>{[&defaults] { return rawValue(storedMatrixCellColorMode(defaults)); },
                         [&context](const QString& raw) { context.values().setCellColorRaw(raw); }},
        settingsSegmentOptions(u"Range grid colors"_s), context.theme());
    auto* cells = new SampleCellsView(storedMatrixCellColorMode(defaults), context.theme());
    QObject::connect(&defaults, &Preferences::changed, control, [control, cells, &defaults](const QString& key) {
        if (key != cellColorKey)
            return;
        control->refresh();
        cells->setMode(storedMatrixCellColorMode(defaults));
    });
    return settingsWordsRow(context, u"Range grid colors"_s, appearancePair(cells, control, 8));
}

// The switch stands for the anyShape flag alone; writing it replaces the whole policy with one
// built from that flag.
SettingsRow* windowShapeRow(SettingsPaneContext& context, AppSettings& settings)
{
    const QString name = u"Allow any window shape"_s;
    // The row shows the label and caption; the switch only carries them for a screen reader.
    auto* control =
        new MacToggle(Binding<bool>{[&settings] { return settings.windowShape().anyShape; },
                                    [&settings](const bool& on) { settings.setWindowShape(WindowShapePolicy{on}); }},
                      MacToggle::Options{.label = name,
                                         .kind = MacToggle::Kind::switch_,
                                         .size = MacControlSize::regular,
                                         .caption = context.words().row(name)->captionFor(QString()),
                                         .showsLabel = false,
                                         .isEnabled = true,
                                         .whyDisabled = std::nullopt,
                                         .help = std::nullopt},
                      context.theme());
    QObject::connect(&settings, &AppSettings::windowShapeChanged, control, &MacToggle::refresh);
    return settingsWordsRow(context, name, control);
}

} // namespace

// A row is built only if the context shows it, and a section only if it has a row. With a query
// that leaves just "Allow any window shape", looks stays empty and the pane gets one section
// instead of two.
void AppearancePane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    AppSettings& settings = mSettings;
    std::vector<QWidget*> looks;
    if (context.showsRow(u"Theme"_s))
        looks.push_back(themeRow(context, settings));
    if (context.showsRow(u"Card colors"_s))
        looks.push_back(cardColorsRow(context, settings));
    if (context.showsRow(u"Range grid colors"_s))
        looks.push_back(gridColorsRow(context));
    if (!looks.empty())
        frame.addContent(new SettingsSection(std::nullopt, looks, nullptr, nullptr, context.theme()));
    if (context.showsRow(u"Allow any window shape"_s))
        frame.addContent(
            new SettingsSection(std::nullopt, {windowShapeRow(context, settings)}, nullptr, nullptr, context.theme()));
}

} // namespace corvane
