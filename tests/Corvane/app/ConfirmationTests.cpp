/*
 * Tests the wording of what a confirmation asks about, and the equality of whole confirmations. A
 * subject is a name, a count or both, and one function turns each kind into text. Equality is
 * checked by changing one part of a copy at a time.
 */
#include "Corvane/app/Confirmation.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

TEST(Confirmation, SubjectTexts)
{
    struct Case {
        Confirmation::Subject subject;
        QString expected;
    };
    // Only a count of 1 takes the singular, so 0 gives "0 spots", and thousands are grouped as in
    // "12,040". Beside a name, a count of zero or less is left out and the quoted name stands
    // alone.
    const Case cases[] = {
        {Confirmation::Name{u"River study"_s}, u"\u201CRiver study\u201D"_s},
        {Confirmation::Name{u"Say \"hi\""_s}, u"\u201CSay \"hi\"\u201D"_s},
        {Confirmation::Count{1, u"spot"_s}, u"1 spot"_s},
        {Confirmation::Count{0, u"spot"_s}, u"0 spots"_s},
        {Confirmation::Count{3, u"spot"_s}, u"3 spots"_s},
        {Confirmation::Count{12040, u"hand"_s}, u"12,040 hands"_s},
        // The closing quote is written once.
        {Confirmation::NameAndCount{u"Turn study"_s, 3, u"spot"_s}, u"\u201CTurn study\u201D and its 3 spots"_s},
        {Confirmation::NameAndCount{u"Turn study"_s, 1, u"spot"_s}, u"\u201CTurn study\u201D and its 1 spot"_s},
        {Confirmation::NameAndCount{u"Turn study"_s, 0, u"spot"_s}, u"\u201CTurn study\u201D"_s},
        {Confirmation::NameAndCount{u"Turn study"_s, -2, u"spot"_s}, u"\u201CTurn study\u201D"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(Confirmation::subjectText(c.subject), c.expected);
    }
}

TEST(Confirmation, ComparesQuestionMessageAndAnswersInOrder)
{
    using Role = Confirmation::Answer::Role;
    const Confirmation remove{
        u"Delete the spot?"_s, std::nullopt, {{u"Delete"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}};
    Confirmation same = remove;
    EXPECT_EQ(remove, same);

    Confirmation withMessage = remove;
    withMessage.message = u"This cannot be undone."_s;
    EXPECT_NE(remove, withMessage);

    Confirmation reordered = remove;
    // The answers are the same two, so this differs by order alone.
    std::swap(reordered.answers[0], reordered.answers[1]);
    EXPECT_NE(remove, reordered);

    Confirmation otherRole = remove;
    // Title and order stay the same; a changed role is enough to make the two unequal.
    otherRole.answers[0].role = Role::plain;
    EXPECT_NE(remove, otherRole);
}
