/*
 * Sets up and inspects what a startup test depends on: environment variables and library files on
 * disk. Writing and reading spots each open a container of their own on the given path, so what is
 * read back comes from the stored library and not from objects left over from the writing.
 */
#pragma once

#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace startuptest {

// Sets an environment variable for one test and puts the former value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : mName(name)
    {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* mName;
    // Empty when the variable was not set, so that it is removed again and not left as an empty
    // string.
    std::optional<std::string> mOld;
};

// A library file holding spots with these names.
inline void writeSpots(const std::filesystem::path& library, const std::vector<std::string>& names)
{
    auto container = corvane::PersistenceController::container(false, library);
    for (const std::string& name : names) {
        auto spot = corvane::RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        container->mainContext().insert(spot);
    }
    container->mainContext().save();
}

// The names of the spots stored in a library file.
inline std::vector<std::string> spotNames(const std::filesystem::path& library)
{
    auto container = corvane::PersistenceController::container(false, library);
    std::vector<std::string> names;
    for (const auto& spot : container->mainContext().fetch<corvane::SpotModel>())
        names.push_back(spot->name());
    return names;
}

} // namespace startuptest
