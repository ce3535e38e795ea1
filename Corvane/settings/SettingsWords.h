#pragma once

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/app/SettingsPane.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

// The words of every setting the settings window can find: the titles and captions its panes
// show, the keyword entries its search tests, and the labels of stored choices.
class SettingsWords {
public:
    // The text under a setting.
    struct Caption {
        enum class Kind : std::uint8_t { fixed, byChoice, bySwitch };

        Kind kind = Kind::fixed;
        // The fixed text.
        QString text;
        // A choice's raw value and its text.
        std::vector<std::pair<QString, QString>> table;
        QString on;
        QString off;

        static Caption fixedText(QString text);
        static Caption byChoice(std::vector<std::pair<QString, QString>> table);
        static Caption bySwitch(QString on, QString off);

        bool operator==(const Caption&) const = default;
    };

    // The words of one setting.
    struct Row {
        SettingsPane pane = SettingsPane::appearance;
        std::optional<QString> section;
        QString name;
        std::optional<Caption> caption;
        // In display order; empty for switches and buttons.
        std::vector<AnalysisCatalog::Choice> choices;

        // The caption for a stored raw value: a switch is on only for exactly "true"; a choice
        // the table lacks has none.
        std::optional<QString> captionFor(QStringView raw) const;
        std::optional<QString> captionForSwitch(bool isOn) const;
        // Every text the caption can show.
        QStringList captionTexts() const;
        // The label of the first choice with this raw value; the raw text itself otherwise.
        QString label(QStringView raw) const;

        bool operator==(const Row&) const = default;
    };

    // One entry the search tests: a pane and its lower-case keyword text.
    struct KeywordEntry {
        SettingsPane pane;
        QString keywords;
    };

    // The words, with the caption of the automatic update check naming the host the check
    // asks; an empty host leaves the name out of the sentence.
    explicit SettingsWords(const QString& feedHost = {});

    // The four preflop type families, in order; also the keys of their stored visibility.
    static const std::array<QString, 4>& typeFamilies();
    // The 23 entries, in order.
    static const std::vector<KeywordEntry>& paneKeywords();
    // The words of one of the nine Analysis settings, from the catalogue.
    static Row fromSetting(const AnalysisCatalog::Setting& setting);
    static Row rowForSetting(std::string_view key);

    // Every row, in table order.
    const std::vector<Row>& rows() const { return mRows; }
    // The row with this name; none for a name the table lacks.
    const Row* row(QStringView name) const;
    // The rows filed under a keyword text, in table order; none for an entry without rows or a
    // text that is no entry's.
    std::vector<const Row*> rowsByKeywords(QStringView keywords) const;

    // The keyword text followed by each of its rows' section, name, caption texts and choice
    // labels, joined with single spaces, in lower case.
    QString searchText(QStringView keywords) const;
    // Whether the query, trimmed and lower-cased, is not empty and one piece of the entry's
    // search text.
    bool matches(QStringView keywords, QStringView query) const;
    // The panes of the matching entries; none for a blank query.
    std::set<SettingsPane> matchingPanes(QStringView query) const;
    // The line shown when a query that is not blank matches nothing, with the query trimmed
    // and its case kept.
    std::optional<QString> noMatchLine(QStringView query) const;

    // The query without spaces and tabs at its ends (line breaks stay), in lower case.
    static QString normalizedQuery(QStringView query);
    // The query without spaces and tabs at its ends.
    static QString trimmedQuery(QStringView query);

private:
    std::vector<Row> mRows;
};

// The host the automatic update check asks: the host of the build's https site address; empty
// for a build without one.
QString settingsFeedHost();

} // namespace corvane
