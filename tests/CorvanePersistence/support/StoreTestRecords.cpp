/*
 * Describes three record types to the store and makes filled-in records for tests. Each entity()
 * ties attribute names to members of a data struct, and schema() gathers the three descriptions
 * under one version. All four are function-local statics, built on the first call and shared
 * afterwards, so references to them stay valid. The make functions return records that the caller
 * still has to insert into a context.
 */
#include "tests/CorvanePersistence/support/StoreTestRecords.h"

#include "CorvanePersistence/store/EntityBuilder.h"
#include "CorvanePersistence/store/Schema.h"

namespace storetest {

using corvane::DeleteRule;
using corvane::EntityBuilder;
using corvane::EntitySchema;

const EntitySchema& Shelf::entity()
{
    // The names matter outside this function: the tests' SQL addresses "createdAt" as ZCREATEDAT
    // in ZSHELF, so a renamed attribute breaks those statements. Only weights is loaded on first
    // access, which gives the tests a value decoded later than its row.
    static const EntitySchema schema = EntityBuilder<Shelf>("Shelf")
                                           .attribute("id", &ShelfData::id)
                                           .attribute("name", &ShelfData::name)
                                           .attribute("order", &ShelfData::order)
                                           .attribute("createdAt", &ShelfData::createdAt)
                                           .attribute("starredAt", &ShelfData::starredAt)
                                           .attribute("updatedAt", &ShelfData::updatedAt)
                                           .attribute("isDraft", &ShelfData::isDraft)
                                           .attribute("width", &ShelfData::width)
                                           .attribute("tags", &ShelfData::tags)
                                           .attribute("weights", &ShelfData::weights, corvane::Loading::onFirstAccess)
                                           .attribute("note", &ShelfData::note)
                                           .attribute("schemaVersion", &ShelfData::schemaVersion)
                                           .toMany("books", &ShelfData::books, DeleteRule::cascade)
                                           .build();
    return schema;
}

const EntitySchema& Book::entity()
{
    // The shelf side cascades and this side nullifies, so deletion runs one way: a shelf takes its
    // books along, a book leaves its shelf in place.
    static const EntitySchema schema = EntityBuilder<Book>("Book")
                                           .attribute("title", &BookData::title)
                                           .attribute("pages", &BookData::pages)
                                           .toOne("shelf", &BookData::shelf, DeleteRule::nullify)
                                           .build();
    return schema;
}

const EntitySchema& Label::entity()
{
    // Both relationships lead to Book, and BookData has no member pointing back at a label.
    static const EntitySchema schema = EntityBuilder<Label>("Label")
                                           .attribute("name", &LabelData::name)
                                           .toMany("books", &LabelData::books, DeleteRule::nullify)
                                           .toOne("favourite", &LabelData::favourite, DeleteRule::nullify)
                                           .build();
    return schema;
}

const corvane::Schema& schema()
{
    // Calling each entity() here builds its description first, so the addresses are valid
    // whichever function a test calls first.
    static const corvane::Schema schema("1.0.0", {&Shelf::entity(), &Book::entity(), &Label::entity()});
    return schema;
}

std::shared_ptr<Shelf> makeShelf(std::string name)
{
    auto shelf = std::make_shared<Shelf>();
    // Only the name is set; the other attributes keep the defaults from ShelfData.
    shelf->setName(std::move(name));
    return shelf;
}

std::shared_ptr<Book> makeBook(std::string title, std::int64_t pages)
{
    auto book = std::make_shared<Book>();
    book->setTitle(std::move(title));
    // Book has no setter for pages, so the member pointer is passed to write() directly.
    book->write(&BookData::pages, pages);
    return book;
}

} // namespace storetest
