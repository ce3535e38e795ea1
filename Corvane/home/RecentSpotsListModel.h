#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace corvane {

class SpotModel;
class SpotStore;

// The store's recents for Qt item views: one row per stored spot, drafts included, in the
// store's order. Rows are copies of what the store held at its last recentsChanged; a change
// that keeps the order updates the changed rows in place, anything else resets the model.
class RecentSpotsListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // Qt::DisplayRole and Qt::AccessibleTextRole are the name, "Untitled" when it is empty.
        idRole = Qt::UserRole + 1, // Uuid
        isDraftRole,               // bool
        updatedAtRole,             // QDateTime, in UTC
    };

    explicit RecentSpotsListModel(const SpotStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        Uuid id;
        std::string name;
        bool isDraft = false;
        StoreDate updatedAt;
    };

    static Row rowOf(const SpotModel& spot);
    void follow();

    const SpotStore& mStore;
    std::vector<Row> mRows;
};

} // namespace corvane
