/*
 * Turns a property name into its column name and supplies the behaviour of subclasses that
 * override nothing: no targets, nothing left to load, and no effect from the remaining calls.
 */
#include "CorvanePersistence/store/PropertyDescriptor.h"

#include "CorvaneCore/base/Error.h"

#include <fmt/format.h>

#include <cctype>

namespace corvane {

namespace {

// Names become SQL identifiers, so only letters and digits are allowed in them.
std::string columnNameFor(const std::string& name)
{
    // The cast is needed because a negative char passed to the cctype functions is undefined
    // behaviour.
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front())))
        throw Error("A stored property needs a name that starts with a letter.");
    std::string column(1, 'Z');
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            throw Error(fmt::format("The stored property \"{}\" may only use letters and digits in its name.", name));
        // "rowCount2" becomes "ZROWCOUNT2"; names that differ only in case give the same column.
        column.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return column;
}

} // namespace

// mColumnName is built from mName because name has been moved from by then, so mName must stay
// declared before it.
PropertyDescriptor::PropertyDescriptor(std::string name, PropertyKind kind, std::size_t offset, DeleteRule rule,
                                       TargetFunction target, Loading loading)
    : mName(std::move(name)), mColumnName(columnNameFor(mName)), mKind(kind), mOffset(offset), mDeleteRule(rule),
      mTarget(target), mLoading(loading)
{
}

void PropertyDescriptor::assignDefault(const void*, void*) const {}

void PropertyDescriptor::resolve(const PersistentRecord&) const {}

std::vector<PersistentRecord*> PropertyDescriptor::targets(const void*) const
{
    return {};
}

bool PropertyDescriptor::isLoaded(const void*) const
{
    return true;
}

void PropertyDescriptor::dropReferences(void*, const KeyResolver&) const {}

void PropertyDescriptor::clear(void*) const {}

void PropertyDescriptor::unload(void*) const {}

} // namespace corvane
