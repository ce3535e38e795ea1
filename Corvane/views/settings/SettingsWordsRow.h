#pragma once

#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/settings/SettingsWords.h"

#include <QString>

#include <string_view>
#include <vector>

class QWidget;

namespace corvane {

class SettingsPaneContext;
class SettingsRow;

// A text of the settings words, which are written in UTF-8.
QString settingsWordsText(std::string_view utf8);

// The words row's choices as segments: the stored text as value, the shown word as title.
std::vector<SegmentedControl::Segment<QString>> settingsWordsSegments(const SettingsWords::Row& row);

// A regular, enabled segmented control with this accessible name.
SegmentedControl::Options settingsSegmentOptions(const QString& name);

// The row of the words with this name: its caption, the control and the wash of the query.
SettingsRow* settingsWordsRow(SettingsPaneContext& context, const QString& name, QWidget* control);

} // namespace corvane
