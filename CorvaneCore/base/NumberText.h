#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Reads the whole text as the C library reads a number in the "C" locale: optional sign,
// digits with an optional point and fraction (".5"), optional exponent ("5e-1"), and the
// hexadecimal, infinity and not-a-number forms. Nothing when the text is empty, starts
// with white space or has any character left over. The process locale changes nothing.
std::optional<double> readNumber(std::string_view text);

// Appends the shortest text that reads back as the same double: fixed notation from
// 0.0001 up ("0.5", "0.3333333333333333"), exponent form with at least two exponent
// digits below ("5e-05") and from 1e16 up ("1e+16").
void appendShortest(std::string& out, double value);

std::string shortestText(double value);

} // namespace corvane
