/*
 * Declares the records that store tests save and fetch. Each comes as a pair: a plain struct with
 * the values and their defaults, and a class over PersistentModel whose accessors pass a pointer
 * to a struct member to read() or write(). A new attribute therefore needs a member in the struct
 * and an entry in the matching entity(), while a named accessor is optional.
 */
#pragma once

#include "CorvaneCore/base/TimePoint.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/Schema.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A small schema of the store tests' own: shelves own their books (cascade), books
// point back at their shelf (nullify), and labels refer to books without owning them.
namespace storetest {

using corvane::ToMany;
using corvane::ToOne;
using SystemTime = std::chrono::system_clock::time_point;

// ShelfData names Book before that class is defined, and BookData refers back to Shelf.
class Book;
class Shelf;

struct ShelfData {
    // The initializer runs for each struct built with its defaults, so each gets an identifier of
    // its own; createdAt likewise takes the time of construction.
    corvane::Uuid id = corvane::Uuid::random();
    std::string name;
    std::int64_t order = 0;
    SystemTime createdAt = std::chrono::system_clock::now();
    // Empty by default, so a date that cannot be read leaves no value here, where createdAt falls
    // back to the current time.
    std::optional<SystemTime> starredAt;
    corvane::TimePoint updatedAt;
    bool isDraft = false;
    double width = 1.5;
    std::vector<std::string> tags;
    std::map<std::string, double> weights;
    std::optional<std::string> note;
    std::int64_t schemaVersion = 1;
    ToMany<Book> books;
};

class Shelf final : public corvane::PersistentModel<Shelf, ShelfData> {
public:
    using PersistentModel::PersistentModel;
    static const corvane::EntitySchema& entity();

    const corvane::Uuid& id() const { return read(&ShelfData::id); }
    const std::string& name() const { return read(&ShelfData::name); }
    void setName(std::string name) { write(&ShelfData::name, std::move(name)); }
    // The optional keeps a missing list apart from an empty one.
    const std::optional<std::vector<std::shared_ptr<Book>>>& books() const { return read(&ShelfData::books); }
    void setBooks(std::optional<std::vector<std::shared_ptr<Book>>> books)
    {
        write(&ShelfData::books, std::move(books));
    }
};

struct BookData {
    std::string title;
    std::int64_t pages = 0;
    ToOne<Shelf> shelf;
};

class Book final : public corvane::PersistentModel<Book, BookData> {
public:
    using PersistentModel::PersistentModel;
    static const corvane::EntitySchema& entity();

    const std::string& title() const { return read(&BookData::title); }
    void setTitle(std::string title) { write(&BookData::title, std::move(title)); }
};

struct LabelData {
    std::string name;
    ToMany<Book> books;
    ToOne<Book> favourite;
};

// It has no named accessors; its values are reached by passing LabelData members to read() and
// write().
class Label final : public corvane::PersistentModel<Label, LabelData> {
public:
    using PersistentModel::PersistentModel;
    static const corvane::EntitySchema& entity();
};

const corvane::Schema& schema();

std::shared_ptr<Shelf> makeShelf(std::string name);
// The default of 100 differs from BookData's 0, so a stored page count can be told from an unset
// one.
std::shared_ptr<Book> makeBook(std::string title, std::int64_t pages = 100);

} // namespace storetest
