/*
 * Prepares what is shown for one range group and supports its frequency field. The group supplies
 * its own name, share and lock, while the model supplies the other groups for the counts and the
 * ids that mark this one as open or being edited.
 */
#include "Corvane/ranges/GroupLine.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeGroup.h"
#include "CorvaneCore/base/NumberText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

GroupLine GroupLine::of(const RangeGroup& group, const MatrixModel& model, CardMask blocked)
{
    GroupLine line;
    line.name = group.name;
    line.count = RangeGroup::countLine(group, model.groups(), blocked);
    line.countHelp = RangeGroup::countHelp(group, model.groups(), blocked);
    line.frequency = NumberFormat::share(group.frequency).toQString();
    line.isOpen = model.openGroupID() == group.id;
    line.isLocked = group.isLocked;
    line.isEditing = model.activeGroupID() == group.id;
    return line;
}

// Text that is no number gives nothing, which keeps it apart from a typed 0. A parsed 150 becomes
// 100 and -5 becomes 0.
std::optional<double> GroupLine::parsePercent(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    // Text of blanks alone stops here with begin equal to end, so an empty number is passed on.
    while (end > begin && blank(text[end - 1]))
        --end;
    const QByteArray number = text.sliced(begin, end - begin).toUtf8();
    const std::optional<double> value = readNumber(std::string_view(number.constData(), std::size_t(number.size())));
    if (!value)
        return std::nullopt;
    // Not-a-number is caught first, since its comparisons are all false and clamp would hand it
    // back.
    return std::isnan(*value) ? 0.0 : std::clamp(*value, 0.0, 100.0);
}

// Measures "100", the longest whole percentage, and lets the current style add its own frame.
double GroupLine::frequencyFieldWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    QStyle* style = QApplication::style();
    QStyleOptionFrame option;
    option.fontMetrics = QFontMetrics(font);
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    option.midLineWidth = 0;
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    // A line edit keeps 2 pixels between its text and its frame on either side.
    const QSize contents(int(std::ceil(metrics.horizontalAdvance(u"100"_s))) + 2 * 2, int(std::ceil(metrics.height())));
    return style->sizeFromContents(QStyle::CT_LineEdit, &option, contents).width();
}

} // namespace corvane
