#pragma once

#include "Corvane/home/SaveSheetName.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class MatrixModel;
class RangeLibrary;

// The Save Range sheet's model: the name a seat's range is saved under in the Range Library.
// The range and the caption are taken when the sheet opens. GUI thread only.
class SaveRangeSheet final : public QObject {
    Q_OBJECT

public:
    // seat: 0 Hero, 1 to 3 the villains.
    SaveRangeSheet(RangeLibrary& library, const MatrixModel& matrix, int seat, QObject* parent = nullptr);

    const SaveSheetName& name() const { return mName; }
    void setNameText(const QString& text);
    const QString& line() const { return mLine; }
    const WeightedRange& range() const { return mRange; }

    // The toast's text ("Saved “Name”") once the range is in the library; none when the name
    // is refused (the problem is set) or the library's write failed (it says why).
    std::optional<QString> save();

signals:
    void changed();

private:
    RangeLibrary& mLibrary;
    SaveSheetName mName;
    QString mLine;
    WeightedRange mRange;
};

// "Hero’s range, 12 combos, goes to the Range Library." for seat 0; "Villain 2’s range, …" for 2.
QString rangeSaveLine(int seat, double combos);

} // namespace corvane
