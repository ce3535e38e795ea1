#pragma once

#include "CorvanePersistence/rangefiles/ContentType.h"
#include "CorvanePersistence/rangefiles/CrangeDocument.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// A range file as a whole document: what the file dialogs open and save.
struct CrangeFileDocument {
    // The range-file type: JSON with the extension "crange". The identifier must match the
    // one the desktop integration declares.
    static constexpr ContentType contentType{"application/vnd.corvane.crange+json", "application/json", "crange",
                                             "*.crange"};

    CrangeDocument document;

    static std::span<const ContentType> readableContentTypes();
    static std::span<const ContentType> writableContentTypes();

    // Reads the whole file at path; the document sets no size limit of its own. Throws
    // FileReadCorruptFile when the path is not a readable regular file, and otherwise what
    // fromBytes throws.
    static CrangeFileDocument read(const std::filesystem::path& path);

    // Reads a document leniently, without the import check, under the version rule.
    // Throws DecodingError.
    static CrangeFileDocument fromBytes(std::string_view bytes);

    // The file's bytes, as CrangeCodec::encode writes them.
    std::string bytes() const;

    bool operator==(const CrangeFileDocument&) const = default;
};

} // namespace corvane
