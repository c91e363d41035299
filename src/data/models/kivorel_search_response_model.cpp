/*
 * Supplies the JSON conversions of the title search answer and the text form of a post id.
 */
#include "data/models/kivorel_search_response_model.h"

KIVOREL_RECORD_READ_WRITE(kivorel::search::Results)
KIVOREL_RECORD_READ_WRITE(kivorel::search::KivorelSearchResponseModel)

namespace kivorel::search {

std::string postIdText(const std::optional<json::Number> &id)
{
    return id ? record::numberText(*id).toStdString() : std::string();
}

} // namespace kivorel::search
