/*
 * Serves the picker's shown hands to a list view as rows that keep no marks of their own. setHands
 * swaps the pointers, data works out text and marks from the hand, the selection and the
 * duplicates on each request, and setData passes a click back to the picker through the callback.
 * The selection and the duplicates belong to the owner, so it must call marksChanged after
 * changing either, or the view keeps painting the old marks.
 */
#include "Corvane/views/hands/HHImportHandListModel.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HHPickerFilter.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace corvane {

// Both the selection pointer and the duplicate set are kept by reference, so they must outlive the
// model's last use of them.
HHImportHandListModel::HHImportHandListModel(const std::shared_ptr<std::set<std::string>>& selection,
                                             const std::set<std::string>& duplicates,
                                             std::function<void(const ParsedHand&)> toggle, QObject* parent)
    : QAbstractListModel(parent), mSelection(selection), mDuplicates(duplicates), mToggle(std::move(toggle))
{
}

void HHImportHandListModel::setHands(std::vector<const ParsedHand*> hands)
{
    // The same pointers in the same order need no reset, which would cost the view its scroll
    // position.
    if (hands == mHands) {
        marksChanged();
        return;
    }
    beginResetModel();
    mHands = std::move(hands);
    endResetModel();
}

void HHImportHandListModel::marksChanged()
{
    // With no rows the last index would be row -1, so nothing is sent.
    if (!mHands.empty())
        emit dataChanged(index(0), index(int(mHands.size()) - 1), {Qt::CheckStateRole, DuplicateRole});
}

QString HHImportHandListModel::timeText(const ParsedHand& hand)
{
    return QString::fromStdString(ImportDates::clock(hand.timestamp));
}

QString HHImportHandListModel::potAmountText(const ParsedHand& hand)
{
    if (hand.totalPot <= 0)
        return u"\u2014"_s;
    return hand.moneyUnit == HHMoneyUnit::cents ? NumberFormat::dollars(hand.totalPot).toQString()
                                                : NumberFormat::compact(hand.totalPot).toQString();
}

QString HHImportHandListModel::accessibleText(const ParsedHand& hand)
{
    QStringList cards;
    for (const std::string& card : HHImportAssembly::heroCardTexts(hand.heroCards))
        cards << QString::fromStdString(card);
    QStringList board;
    for (const std::string& card : hand.board())
        board << QString::fromStdString(card);
    return timeText(hand) + u", "_s + cards.join(u' ') + u" on "_s +
           (board.isEmpty() ? u"no board"_s : board.join(u' ')) + u", "_s + potAmountText(hand) + u" \u00B7 "_s +
           HHPickerFilter::potText(hand);
}

int HHImportHandListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mHands.size());
}

QVariant HHImportHandListModel::data(const QModelIndex& index, int role) const
{
    // A row past the end, as from an index older than the last setHands, gives an empty value.
    if (!index.isValid() || index.row() >= int(mHands.size()))
        return {};
    const ParsedHand& hand = *mHands[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return accessibleText(hand);
    case Qt::CheckStateRole: return mSelection->contains(hand.id) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        if (mDuplicates.contains(hand.id))
            return u"Already in the folder of this name \u2014 importing there skips it; a separate folder takes it"_s;
        return {};
    // Travels as const void*, so a reader must cast it back to const ParsedHand*, and may use it
    // only while the owner keeps the hand.
    case HandRole: return QVariant::fromValue(static_cast<const void*>(&hand));
    case DuplicateRole: return mDuplicates.contains(hand.id);
    default: return {};
    }
}

bool HHImportHandListModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= int(mHands.size()) || !mToggle)
        return false;
    // The passed value is ignored: this is a toggle, and the picker repaints the marks through
    // marksChanged.
    mToggle(*mHands[std::size_t(index.row())]);
    return true;
}

Qt::ItemFlags HHImportHandListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

} // namespace corvane
