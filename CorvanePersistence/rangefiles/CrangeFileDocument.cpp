/*
 * Joins the document that the file dialogs use to the codec and the file reader, without the
 * import's stricter check or its size limit.
 */
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"

#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeImport.h"

namespace corvane {

std::span<const ContentType> CrangeFileDocument::readableContentTypes()
{
    // Static, because the returned span only points at the array, which must outlive the call.
    static constexpr ContentType types[] = {contentType};
    return types;
}

std::span<const ContentType> CrangeFileDocument::writableContentTypes()
{
    return readableContentTypes();
}

CrangeFileDocument CrangeFileDocument::read(const std::filesystem::path& path)
{
    return fromBytes(CrangeImport::readCapped(path));
}

CrangeFileDocument CrangeFileDocument::fromBytes(std::string_view bytes)
{
    return {CrangeCodec::decode(bytes)};
}

std::string CrangeFileDocument::bytes() const
{
    return CrangeCodec::encode(document);
}

} // namespace corvane
