#pragma once

#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

// The import picker's shown hands, one row each in parse order. A row's check state is whether
// the hand is picked; its accessible text is its time, Hero's cards, the board and the pot.
// Setting the check state asks the picker to toggle the hand, which decides.
class HHImportHandListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        HandRole = Qt::UserRole + 1, // const ParsedHand*
        DuplicateRole,               // bool: the folder of the name holds it already
    };

    // Reads the selection through the owner's pointer, which the owner may point elsewhere.
    HHImportHandListModel(const std::shared_ptr<std::set<std::string>>& selection,
                          const std::set<std::string>& duplicates, std::function<void(const ParsedHand&)> toggle,
                          QObject* parent = nullptr);

    // The hands to show; they stay owned by the caller.
    void setHands(std::vector<const ParsedHand*> hands);
    const std::vector<const ParsedHand*>& hands() const { return mHands; }
    // The selection or the duplicates changed: every row repaints.
    void marksChanged();

    // "21:07"; "Ah Kd"; "2c 7d Qh" or "no board"; "$12.05 · 3.2 bb".
    static QString timeText(const ParsedHand& hand);
    static QString potAmountText(const ParsedHand& hand);
    static QString accessibleText(const ParsedHand& hand);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::shared_ptr<std::set<std::string>>& mSelection;
    const std::set<std::string>& mDuplicates;
    std::function<void(const ParsedHand&)> mToggle;
    std::vector<const ParsedHand*> mHands;
};

} // namespace corvane
