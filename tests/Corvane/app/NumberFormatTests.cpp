/*
 * Checks the exact text of each number formatter with one table that runs twice, first in the C
 * locale and then in a German one, where the C library writes a decimal comma. The table holds
 * callables, so expectEveryCase() formats each value only once the test has set its locale. The
 * German run depends on a fixture that finds or builds the locale and restores the process-wide
 * state afterwards. A last test looks at the decimal reading of a double, without any text.
 */
#include "Corvane/app/NumberFormat.h"
#include "tests/Corvane/support/Doubles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::NumberFormat;

namespace {

using corvane::test::infinity;
using corvane::test::notANumber;
// The smallest value has no positive counterpart in 64 bits, so the formatters show a dash for it,
// while the largest is written out in full.
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// The label serves only the failure trace and nothing ties it to the callable, so both have to be
// changed together.
struct Case {
    const char* call;
    std::function<std::string()> text;
    std::string expected;
};

// Copies the characters out, since the Text is usually a temporary that is gone once the row's
// callable returns.
std::string str(const Text& text)
{
    return std::string(text.view());
}

// Joins the three texts so that a row can check them as a set, because they are rounded together
// to add up to 100. For 33.35, 33.35 and 33.30 the tenths cut down to 333 each, 999 in all; the
// missing one goes to the first of the two largest remainders, giving 33.4, 33.3 and 33.3. One
// value that can't be shown turns all three into dashes.
std::string line(double a, double b, double c, EquityMethod method)
{
    const auto texts = equityLine(a, b, c, method);
    return str(texts[0]) + " | " + str(texts[1]) + " | " + str(texts[2]);
}

// Every value is formatted inside the running test, so the table runs under whatever
// C locale the test has set.
std::vector<Case> cases()
{
    // Commas start at five integer digits, so 9999 stays plain and 10000 becomes 10,000; scaled()
    // counts only the digits before the point. A dash replaces whatever can't be shown.
    // Percentages keep 0 and 100 apart from values that would merely round to them: 0.04 gives
    // <0.1% and 99.95 gives >99.9%, except for estimates, which are whole numbers. compact() picks
    // its unit after rounding: 999949 is 999.9k, but 999950 would become 1000.0k and so turns into
    // 1M.
    return {
        {"grouped(9999)", [] { return str(grouped(9999)); }, "9999"},
        {"grouped(10000)", [] { return str(grouped(10000)); }, "10,000"},
        {"grouped(1234567)", [] { return str(grouped(1234567)); }, "1,234,567"},
        {"grouped(-12345)", [] { return str(grouped(-12345)); }, "-12,345"},
        {"grouped(max)", [] { return str(grouped(int64Max)); }, "9,223,372,036,854,775,807"},
        {"grouped(min)", [] { return str(grouped(int64Min)); }, "\u2014"},

        {"scaled(1205, 2)", [] { return str(scaled(1205, 2, false, false)); }, "12.05"},
        {"scaled(250, 1, trim)", [] { return str(scaled(250, 1, true, false)); }, "25"},
        {"scaled(1200, 3, trim)", [] { return str(scaled(1200, 3, true, false)); }, "1.2"},
        {"scaled(-5, 2)", [] { return str(scaled(-5, 2, false, false)); }, "-0.05"},
        {"scaled(123456789, 3, grouped)", [] { return str(scaled(123456789, 3, false, true)); }, "123,456.789"},
        {"scaled(1234567, 3, grouped)", [] { return str(scaled(1234567, 3, false, true)); }, "1234.567"},
        {"scaled(max, 18)", [] { return str(scaled(int64Max, 18, false, false)); }, "9.223372036854775807"},
        {"scaled(7, 19)", [] { return str(scaled(7, 19, false, false)); }, "\u2014"},
        {"scaled(min, 1)", [] { return str(scaled(int64Min, 1, false, false)); }, "\u2014"},

        {"decimal(0.004)",
         [] {
             // The pair is a mantissa and a power of ten, here 4 * 10^-3. A positive value that
             // would round to 0.00 gets the limit text, so it can't be mistaken for zero.
             return str(decimal({4, -3}, true));
         },
         "<0.01"},
        {"decimal(0.005)",
         [] {
             // A half rounds up, which makes this the smallest positive value shown as a number.
             return str(decimal({5, -3}, true));
         },
         "0.01"},
        {"decimal(0.949)",
         [] {
             // Below 0.95 two decimals are kept.
             return str(decimal({949, -3}, true));
         },
         "0.95"},
        {"decimal(0.95)",
         [] {
             // From 0.95 on there is one decimal: 0.95 rounds to 1.0 and the closing zero is
             // dropped.
             return str(decimal({95, -2}, true));
         },
         "1"},
        {"decimal(2.345)",
         [] {
             // Rounded in a single step; going through 2.35 first would end at 2.4.
             return str(decimal({2345, -3}, true));
         },
         "2.3"},
        {"decimal(-0.004)",
         [] {
             // A tiny negative value gets neither the limit text nor a minus sign.
             return str(decimal({-4, -3}, true));
         },
         "0"},
        {"decimal(-0.5)",
         [] {
             return str(decimal({-5, -1}, true));
         },
         "-0.5"},
        {"decimal(0)",
         [] {
             // With a zero mantissa the exponent has no effect.
             return str(decimal({0, 5}, true));
         },
         "0"},
        {"decimal(12345.67, grouped)",
         [] {
             return str(decimal({1234567, -2}, true));
         },
         "12,345.7"},
        {"decimal(12345.67, plain)",
         [] {
             return str(decimal({1234567, -2}, false));
         },
         "12345.7"},
        {"decimal(5e30)",
         [] {
             // Far above the 64-bit range, which ends near 9.2 * 10^18.
             return str(decimal({5, 30}, true));
         },
         "\u2014"},
        {"decimal(min)",
         [] {
             return str(decimal({int64Min, 0}, true));
         },
         "\u2014"},

        {"number(1.005)", [] { return str(number(1.005)); }, "1"},
        {"number(0.1 + 0.2)", [] { return str(number(0.1 + 0.2)); }, "0.3"},
        {"number(0.125)", [] { return str(number(0.125)); }, "0.13"},
        {"number(12345.6)", [] { return str(number(12345.6)); }, "12,345.6"},
        {"plainNumber(12345.6)", [] { return str(plainNumber(12345.6)); }, "12345.6"},
        {"number(-0.0)", [] { return str(number(-0.0)); }, "0"},
        {"number(infinity)", [] { return str(number(infinity)); }, "\u2014"},
        {"number(NaN)", [] { return str(number(notANumber)); }, "\u2014"},
        {"number(1e300)", [] { return str(number(1e300)); }, "\u2014"},

        {"percent(0)", [] { return str(percent(0.0)); }, "0.0%"},
        {"percent(0.04)", [] { return str(percent(0.04)); }, "<0.1%"},
        {"percent(0.05)", [] { return str(percent(0.05)); }, "0.1%"},
        {"percent(12.34)", [] { return str(percent(12.34)); }, "12.3%"},
        {"percent(99.949)", [] { return str(percent(99.949)); }, "99.9%"},
        {"percent(99.95)", [] { return str(percent(99.95)); }, ">99.9%"},
        {"percent(100)", [] { return str(percent(100.0)); }, "100.0%"},
        {"percent(-0.03)", [] { return str(percent(-0.03)); }, "-<0.1%"},
        {"percent(-12.34)", [] { return str(percent(-12.34)); }, "-12.3%"},
        {"percent(infinity)", [] { return str(percent(infinity)); }, "\u2014"},
        {"percent(1e18)", [] { return str(percent(1e18)); }, "\u2014"},
        {"percent(0.3, estimate)", [] { return str(percent(0.3, EquityMethod::estimate)); }, "0%"},
        {"percent(99.7, estimate)", [] { return str(percent(99.7, EquityMethod::estimate)); }, "100%"},
        {"percent(0.04, exact)", [] { return str(percent(0.04, EquityMethod::exact)); }, "<0.1%"},
        {"percentText(99.96, 1000)",
         [] {
             // The value 99.96 comes with 1000 tenths, which alone would read 100.0%. The limit
             // text follows the value and wins.
             return str(percentText({9996, -2}, 1000));
         },
         ">99.9%"},

        {"equityLine(33.35, 33.35, 33.30)", [] { return line(33.35, 33.35, 33.30, EquityMethod::exact); },
         "33.4% | 33.3% | 33.3%"},
        {"equityLine(33.33, 33.33, 33.34)", [] { return line(33.33, 33.33, 33.34, EquityMethod::exact); },
         "33.3% | 33.3% | 33.4%"},
        {"equityLine(50.4, 0.3, 49.3, estimate)", [] { return line(50.4, 0.3, 49.3, EquityMethod::estimate); },
         "51% | 0% | 49%"},
        // The unit lost to rounding goes to 99.96; the limit texts still follow the values.
        {"equityLine(0.04, 0, 99.96)", [] { return line(0.04, 0, 99.96, EquityMethod::exact); },
         "<0.1% | 0.0% | >99.9%"},
        {"equityLine(NaN, 50, 50)", [] { return line(notANumber, 50, 50, EquityMethod::exact); },
         "\u2014 | \u2014 | \u2014"},
        {"equityLine(1e300, 0, 0)", [] { return line(1e300, 0, 0, EquityMethod::estimate); },
         "\u2014 | \u2014 | \u2014"},

        {"share(0)", [] { return str(share(0.0)); }, "0%"},
        {"share(0.0004)", [] { return str(share(0.0004)); }, "<0.1%"},
        {"share(0.25)", [] { return str(share(0.25)); }, "25%"},
        {"share(0.1234)", [] { return str(share(0.1234)); }, "12.3%"},
        {"share(1)", [] { return str(share(1.0)); }, "100%"},
        {"share(-0.0004)", [] { return str(share(-0.0004)); }, "-<0.1%"},
        {"share(NaN)", [] { return str(share(notANumber)); }, "\u2014"},

        {"dollars(5)", [] { return str(dollars(5)); }, "$0.05"},
        {"dollars(100)", [] { return str(dollars(100)); }, "$1.00"},
        {"dollars(1205)", [] { return str(dollars(1205)); }, "$12.05"},
        {"dollars(123456789)", [] { return str(dollars(123456789)); }, "$1234567.89"},
        {"dollars(-250)", [] { return str(dollars(-250)); }, "-$2.50"},
        {"dollars(min)", [] { return str(dollars(int64Min)); }, "\u2014"},

        {"compact(999)", [] { return str(compact(999)); }, "999"},
        {"compact(1000)", [] { return str(compact(1000)); }, "1k"},
        {"compact(1234)", [] { return str(compact(1234)); }, "1.2k"},
        {"compact(1250)", [] { return str(compact(1250)); }, "1.3k"},
        {"compact(999949)", [] { return str(compact(999949)); }, "999.9k"},
        {"compact(999950)", [] { return str(compact(999950)); }, "1M"},
        {"compact(12345678901)", [] { return str(compact(12345678901)); }, "12,345.7M"},
        {"compact(-1250)", [] { return str(compact(-1250)); }, "-1.3k"},
        {"compact(max)", [] { return str(compact(int64Max)); }, "9,223,372,036,854.8M"},
        {"compact(min)", [] { return str(compact(int64Min)); }, "\u2014"},

        {"tenthsDifference(1.25, 0.04)", [] { return std::to_string(tenthsDifference(1.25, 0.04)); }, "13"},
        {"tenthsDifference(-0.05, 0)", [] { return std::to_string(tenthsDifference(-0.05, 0)); }, "-1"},
        {"tenthsDifference(NaN, 1)", [] { return std::to_string(tenthsDifference(notANumber, 1)); }, "0"},
        {"tenthsDifference(1e300, 0)", [] { return std::to_string(tenthsDifference(1e300, 0)); }, "0"},

        {"countNoun(combo, 0.996)", [] { return countNoun(u"combo", 0.996).toStdString(); }, "1 combo"},
        {"countNoun(combo, 1.04)", [] { return countNoun(u"combo", 1.04).toStdString(); }, "1 combo"},
        {"countNoun(combo, 1.0)", [] { return countNoun(u"combo", 1.0).toStdString(); }, "1 combo"},
        {"countNoun(combo, 0.5)", [] { return countNoun(u"combo", 0.5).toStdString(); }, "0.5 combos"},
        {"countNoun(combo, 2)", [] { return countNoun(u"combo", 2).toStdString(); }, "2 combos"},
        {"countNoun(hand, 2, plural)", [] { return countNoun(u"hand", 2, u"hands of poker").toStdString(); },
         "2 hands of poker"},
        {"pluralized(hand, 12040)", [] { return pluralized(u"hand", 12040).toStdString(); }, "12,040 hands"},
        {"pluralized(hand, 1204)", [] { return pluralized(u"hand", 1204).toStdString(); }, "1204 hands"},
        {"pluralized(spot, 1)", [] { return pluralized(u"spot", 1).toStdString(); }, "1 spot"},
        {"pluralized(spot, 0)", [] { return pluralized(u"spot", 0).toStdString(); }, "0 spots"},
        {"pluralized(box, 2, boxes)", [] { return pluralized(u"box", 2, u"boxes").toStdString(); }, "2 boxes"},
    };
}

// A mismatch doesn't stop the loop, so one run reports every failing row under its label.
void expectEveryCase()
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.text(), c.expected);
    }
}

// Builds a German locale into a temporary folder when the system has none installed.
class CommaDecimalLocale : public ::testing::Test {
protected:
    // Tries the installed locale, then a freshly built one, and skips the test if neither loads.
    // buildLocale() reports no result; the second setlocale() is what tells whether it worked.
    void SetUp() override
    {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            buildLocale();
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "The de_DE.UTF-8 locale is not installed and localedef could not build it "
                            "(install the package \"locales\"); the comma-decimal half is not run.";
        // Switches the C++ side as well, so that streams and other users of the global locale are
        // covered, not just the C functions.
        std::locale::global(std::locale("de_DE.UTF-8"));
    }

    // Also runs after a skip, so a folder left by a failed build is removed too. Both locales
    // belong to the whole process and would otherwise carry over into later tests.
    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        if (!mLocaleFolder.empty())
            std::filesystem::remove_all(mLocaleFolder);
    }

private:
    void buildLocale()
    {
        // mkdtemp() overwrites the six X characters in place, which is why the pattern is a string
        // that can be modified.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-locale.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        // Remembered before localedef runs, so that TearDown() finds the folder even if the build
        // fails.
        mLocaleFolder = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (mLocaleFolder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef answers 1 when it wrote the locale with warnings.
        const int status = std::system(command.c_str());
        // Gives up if no shell could be started, if it ended by a signal or if the status is above
        // 1, such as the 127 a shell returns for an unknown command.
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
            return;
        // Names the parent folder, in which the C library looks for a subfolder called
        // de_DE.UTF-8. The next setlocale() in SetUp() picks it up.
        setenv("LOCPATH", mLocaleFolder.c_str(), 1);
    }

    // Empty unless buildLocale() made a folder; only then is there something to delete.
    std::filesystem::path mLocaleFolder;
};

} // namespace

TEST(NumberFormat, FormatsEveryCaseInTheCLocale)
{
    // Set explicitly, so the result doesn't hang on the locale an earlier test left.
    std::setlocale(LC_ALL, "C");
    expectEveryCase();
}

TEST_F(CommaDecimalLocale, FormatsEveryCaseAlikeInAGermanLocale)
{
    // The C library itself now writes a decimal comma.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    // If the comma were not in force, the table could pass without proving anything, so a mismatch
    // ends the test here.
    ASSERT_STREQ(printed, "0,5");
    expectEveryCase();
}

TEST(NumberFormat, ReadsADoubleAsItsFifteenDigitDecimal)
{
    const auto d = Decimal::of(1.005);
    ASSERT_TRUE(d);
    // The nearest double to 1.005 lies slightly below it; fifteen significant digits bring back
    // the decimal as written, 100500000000000 * 10^-14.
    EXPECT_EQ(d->mantissa, 100500000000000);
    EXPECT_EQ(d->exponent, -14);
    const auto negative = Decimal::of(-2.5e-300);
    ASSERT_TRUE(negative);
    // The mantissa carries the sign and again has fifteen digits: 2.5 * 10^14 times 10^-314 is 2.5
    // * 10^-300.
    EXPECT_EQ(negative->mantissa, -250000000000000);
    EXPECT_EQ(negative->exponent, -314);
    EXPECT_FALSE(Decimal::of(infinity));
    EXPECT_FALSE(Decimal::of(notANumber));
}
