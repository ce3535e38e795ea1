/*
 * Turns entries of the settings words into the pieces panes are made of: text, segments, control
 * options and a complete row with caption and search wash.
 */
#include "Corvane/views/settings/SettingsWordsRow.h"

#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsRow.h"

namespace corvane {

QString settingsWordsText(std::string_view utf8)
{
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::vector<SegmentedControl::Segment<QString>> settingsWordsSegments(const SettingsWords::Row& row)
{
    std::vector<SegmentedControl::Segment<QString>> segments;
    for (const AnalysisCatalog::Choice& choice : row.choices)
        segments.push_back({settingsWordsText(choice.raw), settingsWordsText(choice.label), std::nullopt});
    return segments;
}

SegmentedControl::Options settingsSegmentOptions(const QString& name)
{
    return {name, MacControlSize::regular, 0, true, std::nullopt, std::nullopt};
}

SettingsRow* settingsWordsRow(SettingsPaneContext& context, const QString& name, QWidget* control)
{
    // A name that the words lack still gives a row, only without a caption; the wash comes from
    // the name's keywords.
    const SettingsWords::Row* words = context.words().row(name);
    auto* row =
        new SettingsRow(name, words ? words->captionFor(QString()) : std::nullopt, true, control, context.theme());
    row->setWash(context.rowWash(context.rowKeywords(name)));
    return row;
}

} // namespace corvane
