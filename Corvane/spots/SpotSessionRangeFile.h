#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
// clang-format on

#include "Corvane/ranges/RangeFileSpot.h"

namespace corvane {

class SpotSession;

// Range-file import and export on an open spot. It is a child of the session, so an import
// still reading when the spot closes lands nowhere.
class SpotSessionRangeFile final : public QObject, public RangeFileSpot {
    Q_OBJECT

public:
    explicit SpotSessionRangeFile(SpotSession& session);

    QObject& lifetime() override { return *this; }
    bool isClosed() const override;
    int activeCast() const override;
    MatrixModel& activeModel() override;
    std::vector<std::optional<Card>> analyzerBoard() const override;
    CardMask boardAndExactCards() const override;
    std::vector<std::string> deadCards() const override;
    void setDeadCards(std::vector<std::string> cards) override;
    UndoManager* undoManager() override;
    void recordRangeImported() override;

private:
    SpotSession& mSession;
};

} // namespace corvane
