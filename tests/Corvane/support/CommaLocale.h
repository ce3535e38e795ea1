#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvane::test {

// Sets a numeric locale whose decimal point is a comma for its life, built from a few lines when
// the system has none; inForce tells whether one could be set.
class CommaLocale {
public:
    CommaLocale()
    {
        mPrevious = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-comma.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        mFolder = pattern;
        const auto source = mFolder / "comma.src";
        if (std::FILE* file = std::fopen(source.c_str(), "w")) {
            std::fputs("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                       "END LC_NUMERIC\n",
                       file);
            std::fclose(file);
        }
        const std::string command =
            "localedef -c -i '" + source.string() + "' -f UTF-8 '" + (mFolder / "comma").string() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        ::setenv("LOCPATH", mFolder.c_str(), 1);
        std::setlocale(LC_NUMERIC, "comma");
        ::unsetenv("LOCPATH");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, mPrevious.c_str());
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool inForce() const { return std::strtod("0,5", nullptr) == 0.5; }

private:
    std::string mPrevious;
    std::filesystem::path mFolder;
};

} // namespace corvane::test
