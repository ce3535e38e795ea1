/*
 * Cleans names the user enters and picks the message for a refused one. cleaned drops control
 * characters and hands the rest to trimmed. problem does not look up whether a name is in use:
 * takenName is what remains once blankness and length are ruled out.
 */
#include "Corvane/app/NameCheck.h"

#include "CorvaneCore/base/WhiteSpace.h"

#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isBlankOrTab(char32_t c)
{
    return isWhiteSpace(c) && !isLineBreak(c);
}

} // namespace

QString NameCheck::emptyName()
{
    return u"Enter a name."_s;
}

QString NameCheck::takenName()
{
    return u"That name is taken."_s;
}

QString NameCheck::tooLong()
{
    return u"Use at most %1 characters."_s.arg(maxLength);
}

QString NameCheck::cleaned(QStringView name)
{
    QString kept;
    kept.reserve(name.size());
    // A tab is below 0x20 and no line break, so it goes even from the middle: "a", tab, "b"
    // becomes "ab".
    for (const QChar c : name)
        if (c.unicode() >= 0x20 || isLineBreak(c.unicode()))
            kept.append(c);
    return trimmed(kept);
}

QString NameCheck::trimmed(QStringView name)
{
    // Every character trimmed here lies in the Basic Multilingual Plane, so UTF-16 units do.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isBlankOrTab(name[begin].unicode()))
        ++begin;
    // For an all-blank name begin has already reached end, and the result is empty.
    while (end > begin && isBlankOrTab(name[end - 1].unicode()))
        --end;
    return name.sliced(begin, end - begin).toString();
}

QString NameCheck::problem(QStringView refusedName)
{
    const QList<uint> codePoints = refusedName.toUcs4();
    const bool blank = std::all_of(codePoints.begin(), codePoints.end(),
                                   [](uint codePoint) { return isWhiteSpace(char32_t(codePoint)); });
    // all_of is also true for a name with no characters.
    if (blank)
        return emptyName();
    return cleaned(refusedName).size() > maxLength ? tooLong() : takenName();
}

} // namespace corvane
