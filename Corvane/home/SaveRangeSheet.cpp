/*
 * Holds the state behind saving one seat's range: the constructor freezes the composed range and
 * its caption, edits touch the name alone, and save() checks the name before it hands the range to
 * the library.
 */
#include "Corvane/home/SaveRangeSheet.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"

using namespace Qt::StringLiterals;

namespace corvane {

SaveRangeSheet::SaveRangeSheet(RangeLibrary& library, const MatrixModel& matrix, int seat, QObject* parent)
    : QObject(parent), mLibrary(library), mLine(rangeSaveLine(seat, matrix.totalWeight())), mRange(matrix.composed())
{
}

void SaveRangeSheet::setNameText(const QString& text)
{
    const SaveSheetName before = mName;
    mName.setText(text);
    if (mName != before)
        emit changed();
}

std::optional<QString> SaveRangeSheet::save()
{
    if (std::optional<QString> problem = mLibrary.validateRename(std::nullopt, mName.text())) {
        mName.setProblem(std::move(problem));
        emit changed();
        return std::nullopt;
    }
    // The text is validated as typed; the cleaned form is what gets stored and shown in the toast.
    const QString name = NameCheck::cleaned(mName.text());
    if (!mLibrary.save(mRange, name))
        return std::nullopt;
    return savedToast(name);
}

QString rangeSaveLine(int seat, double combos)
{
    // Seat 2 gives "Villain 2"; zero and negative seats read as Hero.
    const QString who = seat <= 0 ? u"Hero"_s : u"Villain "_s + QString::number(seat);
    return who + u"’s range, "_s + countNoun(u"combo", combos) + u", goes to the Range Library."_s;
}

} // namespace corvane
