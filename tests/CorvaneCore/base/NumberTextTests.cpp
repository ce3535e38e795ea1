/*
 * Checks the conversion between doubles and text in both directions, and that neither direction
 * depends on the process locale. The reading and writing tables sit in two helpers, so that the
 * locale test can run the same cases again while a decimal comma is in force. A further test
 * writes pseudo-random values and reads them back, expecting the identical double.
 */
#include "CorvaneCore/base/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>

using namespace corvane;

namespace {

// Shared by the plain test and the locale test. A row without a value means the text must be
// refused as a whole: leading or trailing characters are not skipped, and a valid prefix such as
// the 50 in "50%" is not enough.
void expectReads()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    // Overflow is not a refusal: 1e400 reads as infinity. The row with an embedded null gives its
    // length, 5, because a plain C string would end at the null, and its literal is split so that
    // the 1 isn't taken into the octal escape.
    const Case cases[] = {
        {"0.5", 0.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"5e-1", 0.5},
        {"5E-1", 0.5},
        {"+0.5", 0.5},
        {"-0.5", -0.5},
        {"0x1p-1", 0.5},
        {"0X.8", 0.5},
        {"50", 50.0},
        {"1.000000001", 1.000000001},
        {"inf", inf},
        {"-Infinity", -inf},
        {"1e400", inf},
        {"0.0000000001", 1e-10},
        {"", std::nullopt},
        {" 0.5", std::nullopt},
        {"\t0.5", std::nullopt},
        {"0.5 ", std::nullopt},
        {"50%", std::nullopt},
        {"0,5", std::nullopt},
        {"0x", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"0.5:0.5", std::nullopt},
        {"AKs", std::nullopt},
        {std::string("0.5\0"
                     "1",
                     5),
         std::nullopt},
        {"0." + std::string(100, '0') + "5", 5e-101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readNumber(c.text), c.value);
    }
    // NaN compares unequal to itself, so it can't be a row of the table above and is tested with
    // isnan.
    const auto nan = readNumber("nan");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_TRUE(readNumber("NAN(123)"));
}

void expectWrites()
{
    struct Case {
        double value;
        const char* text;
    };
    // Shortest is about digits, not characters: 0.0001 stays in plain decimals although 1e-04 is
    // shorter. Below that, as with 5e-05, the exponent form is expected, with at least two
    // exponent digits.
    const Case cases[] = {
        {0.5, "0.5"},
        {0.25, "0.25"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.0 / 3, "0.3333333333333333"},
        {0.30000000001, "0.30000000001"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.99999999, "0.99999999"},
        {5e-05, "5e-05"},
        {1.5e-07, "1.5e-07"},
        {9.999e-05, "9.999e-05"},
        {5e-10, "5e-10"},
        {1e-300, "1e-300"},
        {1.0, "1"},
        {12.5, "12.5"},
        {1e16, "1e+16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortestText(c.value), c.text);
    }
}

} // namespace

TEST(NumberText, ReadsTheWholeTextAsACNumber)
{
    expectReads();
}

TEST(NumberText, WritesTheShortestText)
{
    expectWrites();
}

TEST(NumberText, ShortestTextReadsBackExactly)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds draw evenly from [0, 1); even rounds scale such a draw by 2^0 down to 2^-59,
        // which brings in small values that need an exponent.
        const double value = i % 2 ? unit(generator) : std::ldexp(unit(generator), -int(generator() % 60));
        const std::string text = shortestText(value);
        ASSERT_EQ(readNumber(text), value) << text;
    }
}

// A locale whose decimal separator is a comma, built for the test; the process locale
// must change neither reading nor writing.
TEST(NumberText, IgnoresTheProcessLocale)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto source = folder / "comma.src";
    {
        std::FILE* file = std::fopen(source.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n",
                   file);
        std::fclose(file);
    }
    const std::string command =
        "localedef -c -i '" + source.string() + "' -f UTF-8 '" + (folder / "comma").string() + "' >/dev/null 2>&1";
    // The exit status is not checked, since the setlocale call below shows whether a usable locale
    // came out.
    [[maybe_unused]] const int status = std::system(command.c_str());
    ::setenv("LOCPATH", folder.c_str(), 1);
    const char* set = std::setlocale(LC_NUMERIC, "comma");
    if (!set)
        set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ::unsetenv("LOCPATH");
    if (!set) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no locale with a decimal comma could be made (localedef missing)";
    }
    // strtod follows the process locale, so reading "0,5" as 0.5 proves the comma is active.
    // Without this the checks below could pass under an ordinary locale and show nothing.
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5) << "the comma locale is not in force";

    expectReads();
    expectWrites();

    // setlocale acts on the whole process, so the tests that run later need the C locale back.
    std::setlocale(LC_NUMERIC, "C");
    std::filesystem::remove_all(folder);
}
