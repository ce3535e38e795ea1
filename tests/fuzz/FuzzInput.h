#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::fuzz {

// Cuts one fuzz input into the values a target needs. Once the bytes run out every value
// is zero or empty, so any input gives a complete set of values.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : mText(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte()
    {
        if (mText.empty())
            return 0;
        const auto value = static_cast<std::uint8_t>(mText.front());
        mText.remove_prefix(1);
        return value;
    }

    std::int64_t int64() { return fixed<std::int64_t>(); }
    double real() { return fixed<double>(); }

    // A text of up to 255 bytes, its length taken from one byte.
    std::string_view text()
    {
        const std::size_t wanted = byte(); // read before the size it is held to
        const std::size_t length = std::min(wanted, mText.size());
        const auto part = mText.substr(0, length);
        mText.remove_prefix(length);
        return part;
    }

    std::string_view rest() const { return mText; }
    bool empty() const { return mText.empty(); }

private:
    template<typename T>
    T fixed()
    {
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t count = std::min(sizeof(T), mText.size());
        std::memcpy(bytes, mText.data(), count);
        mText.remove_prefix(count);
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    std::string_view mText;
};

// A property every input must keep; a broken one ends the run so the fuzzer keeps the input.
inline void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// A folder of the run's own under the temporary folder, removed with everything in it at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-fuzz.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        mPath = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace corvane::fuzz
