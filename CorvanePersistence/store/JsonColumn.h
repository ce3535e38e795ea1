#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

// A fast JSON form for the list and map attributes that records hold in large numbers
// (weight maps of 1,326 entries): texts, flags, numbers, and lists and text-keyed maps
// of them, written and read without building a JSON tree. Numbers are written in their
// shortest exact form; each malformed UTF-8 sequence of a text (its maximal subpart) is
// written as one U+FFFD.
namespace JsonColumn {

template<typename V>
struct IsNative : std::false_type {
};
template<>
struct IsNative<std::string> : std::true_type {
};
template<typename V>
requires std::is_arithmetic_v<V>
struct IsNative<V> : std::true_type {
};
template<typename V>
struct IsNative<std::vector<V>> : IsNative<V> {
};
template<typename V>
struct IsNative<std::map<std::string, V>> : IsNative<V> {
};

template<typename V>
concept Native = IsNative<V>::value;

void appendString(std::string& out, std::string_view text);
void appendNumber(std::string& out, double value);

template<Native V>
void append(std::string& out, const V& value)
{
    if constexpr (std::is_same_v<V, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<V>) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    } else if constexpr (std::is_floating_point_v<V>) {
        appendNumber(out, static_cast<double>(value));
    } else if constexpr (std::is_same_v<V, std::string>) {
        appendString(out, value);
    } else if constexpr (std::is_same_v<V, std::vector<typename V::value_type>>) {
        out.push_back('[');
        for (const auto& element : value) {
            append(out, element);
            out.push_back(',');
        }
        if (out.back() == ',')
            out.back() = ']';
        else
            out.push_back(']');
    } else {
        out.push_back('{');
        for (const auto& [key, element] : value) {
            appendString(out, key);
            out.push_back(':');
            append(out, element);
            out.push_back(',');
        }
        if (out.back() == ',')
            out.back() = '}';
        else
            out.push_back('}');
    }
}

template<Native V>
std::string write(const V& value)
{
    std::string out;
    append(out, value);
    return out;
}

// Reads one JSON value of a known shape from a text.
class Reader {
public:
    explicit Reader(std::string_view text) : mText(text) {}

    template<Native V>
    bool read(V& value)
    {
        skipSpace();
        if constexpr (std::is_same_v<V, bool>) {
            return keyword("true") ? (value = true, true) : keyword("false") ? (value = false, true) : false;
        } else if constexpr (std::is_arithmetic_v<V>) {
            return readNumber(value);
        } else if constexpr (std::is_same_v<V, std::string>) {
            return readString(value);
        } else if constexpr (std::is_same_v<V, std::vector<typename V::value_type>>) {
            value.clear();
            return readList('[', ']', [&] {
                typename V::value_type element{};
                if (!read(element))
                    return false;
                value.push_back(std::move(element));
                return true;
            });
        } else {
            value.clear();
            return readObject([&](std::string_view key) {
                typename V::mapped_type element{};
                if (!read(element))
                    return false;
                value.insert_or_assign(value.end(), std::string(key), std::move(element));
                return true;
            });
        }
    }

    // Reads an object member by member, for holders of other shapes than std::map:
    // member(key) reads the member's value through this reader and answers whether it could.
    template<typename Member>
    bool readObject(Member&& member)
    {
        std::string key;
        return readList('{', '}', [&] {
            skipSpace();
            return readString(key) && expect(':') && member(std::string_view(key));
        });
    }

    // True when nothing but white space is left.
    bool atEnd()
    {
        skipSpace();
        return mPosition == mText.size();
    }

private:
    void skipSpace()
    {
        while (mPosition < mText.size() && (mText[mPosition] == ' ' || mText[mPosition] == '\n' ||
                                            mText[mPosition] == '\r' || mText[mPosition] == '\t'))
            ++mPosition;
    }
    bool expect(char c)
    {
        skipSpace();
        if (mPosition >= mText.size() || mText[mPosition] != c)
            return false;
        ++mPosition;
        return true;
    }
    bool keyword(std::string_view word)
    {
        if (mText.substr(mPosition, word.size()) != word)
            return false;
        mPosition += word.size();
        return true;
    }
    template<typename Element>
    bool readList(char open, char close, Element&& element)
    {
        if (!expect(open))
            return false;
        if (expect(close))
            return true;
        do {
            if (!element())
                return false;
        } while (expect(','));
        return expect(close);
    }
    template<typename V>
    bool readNumber(V& value)
    {
        if constexpr (std::is_floating_point_v<V>) {
            // NaN and the infinities are written as null.
            if (keyword("null")) {
                value = std::numeric_limits<V>::quiet_NaN();
                return true;
            }
        }
        const char* begin = mText.data() + mPosition;
        const char* end = mText.data() + mText.size();
        auto [next, error] = std::from_chars(begin, end, value);
        if constexpr (std::is_floating_point_v<V>) {
            // A number too small for a double reads as zero, as other JSON readers take it;
            // one too large stays unreadable.
            if (error == std::errc::result_out_of_range) {
                const double tiny = readOutOfRange(std::string_view(begin, static_cast<std::size_t>(next - begin)));
                if (std::isfinite(tiny)) {
                    value = static_cast<V>(tiny);
                    error = std::errc();
                }
            }
        }
        if (error != std::errc())
            return false;
        mPosition += static_cast<std::size_t>(next - begin);
        return true;
    }
    bool readString(std::string& value);
    // The value of a number text that from_chars found out of range: the nearest double
    // (zero or a subnormal) on underflow, an infinity on overflow.
    static double readOutOfRange(std::string_view number);

    std::string_view mText;
    std::size_t mPosition = 0;
};

template<Native V>
bool read(std::string_view text, V& value)
{
    Reader reader(text);
    return reader.read(value) && reader.atEnd();
}

} // namespace JsonColumn

} // namespace corvane
