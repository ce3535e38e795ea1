#include "Corvane/app/SettingsWords.h"

using namespace Qt::StringLiterals;

namespace corvane {

QString noMatchLine(QStringView noun, QStringView query)
{
    QString line = u"No "_s;
    line += noun;
    line += u" match \u201C"_s;
    line += query;
    line += u"\u201D. Clear the search to see them all."_s;
    return line;
}

} // namespace corvane
