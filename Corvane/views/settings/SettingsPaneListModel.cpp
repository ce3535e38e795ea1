/*
 * Serves the settings panes as a flat, read-only list whose row numbers are the enum values of the
 * panes. data() turns a row into its pane and answers with the name, the symbol or the match dot.
 * The dots follow from the two values setMatched() stores, and its dataChanged signal makes the
 * views ask again.
 */
#include "Corvane/views/settings/SettingsPaneListModel.h"

namespace corvane {

SettingsPaneListModel::SettingsPaneListModel(QObject* parent) : QAbstractListModel(parent) {}

Symbol SettingsPaneListModel::symbol(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::appearance: return Symbol::circleLefthalfFilled;
    case SettingsPane::home: return Symbol::house;
    case SettingsPane::spot: return Symbol::rectangleInsetFilled;
    case SettingsPane::analysis: return Symbol::listBulletRectangle;
    case SettingsPane::preflop: return Symbol::chartBarDocHorizontal;
    case SettingsPane::strengthGroups: return Symbol::squareStack3dUp;
    case SettingsPane::privacyUpdates: break;
    }
    return Symbol::arrowDownCircle;
}

void SettingsPaneListModel::setMatched(const std::set<SettingsPane>& matched, SettingsPane shown)
{
    if (matched == mMatched && shown == mShown)
        return;
    mMatched = matched;
    mShown = shown;
    // A new shown pane can change two dots at once: with home and spot matched, going from home to
    // spot gives home a dot and takes the one from spot. So all rows are announced, but for the
    // dot role alone.
    emit dataChanged(index(0), index(rowCount() - 1), {matchDotRole});
}

bool SettingsPaneListModel::showsDot(SettingsPane pane) const
{
    return pane != mShown && mMatched.contains(pane);
}

int SettingsPaneListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(settingsPaneTexts.cases().size());
}

QVariant SettingsPaneListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SettingsPane pane = paneAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const std::string_view name = rawValue(pane);
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    case matchDotRole: return showsDot(pane);
    case symbolRole: return static_cast<int>(symbol(pane));
    default: return {};
    }
}

} // namespace corvane
