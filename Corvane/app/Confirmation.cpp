/*
 * Turns the subject of a confirmation question into display text by visiting its variant: names go
 * in curly quotes and counts are worded by pluralized.
 */
#include "Corvane/app/Confirmation.h"

#include "Corvane/app/NumberFormat.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString quoted(const QString& name)
{
    return u'\u201C' + name + u'\u201D';
}

struct SubjectText {
    QString operator()(const Confirmation::Name& s) const { return quoted(s.name); }
    QString operator()(const Confirmation::Count& s) const { return pluralized(s.noun, s.count); }
    QString operator()(const Confirmation::NameAndCount& s) const
    {
        // A count of 0 or less adds nothing, so an empty holder reads as its quoted name.
        if (s.count < 1)
            return quoted(s.name);
        // The quoted name already closes its quote.
        return quoted(s.name) + u" and its "_s + pluralized(s.noun, s.count);
    }
};

} // namespace

QString Confirmation::subjectText(const Subject& subject)
{
    return std::visit(SubjectText{}, subject);
}

} // namespace corvane
