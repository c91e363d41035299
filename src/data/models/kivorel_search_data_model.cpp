/*
 * Supplies the JSON conversions of the search pick lists. The ten option types get a reader and a
 * writer from one macro, while the record holding them gets only its reader there, because its
 * toJson is written out below.
 */
#include "data/models/kivorel_search_data_model.h"

KIVOREL_RECORD_READ_WRITE(kivorel::search::SearchOrder)
KIVOREL_RECORD_READ_WRITE(kivorel::search::SearchPosttype)
KIVOREL_RECORD_READ_WRITE(kivorel::search::SearchNetwork)
KIVOREL_RECORD_READ_WRITE(kivorel::search::SearchLanguage)
KIVOREL_RECORD_READ_WRITE(kivorel::search::Advsgenre)
KIVOREL_RECORD_READ_WRITE(kivorel::search::Advsqulity)
KIVOREL_RECORD_READ_WRITE(kivorel::search::Agecat)
KIVOREL_RECORD_READ_WRITE(kivorel::search::Advscountry)
KIVOREL_RECORD_READ_WRITE(kivorel::search::Metascore)
KIVOREL_RECORD_READ_WRITE(kivorel::search::SearchEncoder)
KIVOREL_RECORD_READ(kivorel::search::KivorelSearchDataModel)

namespace kivorel::search {

// Only the lists that are present.
json::Json KivorelSearchDataModel::toJson() const
{
    json::Json j = json::write(*this);
    // erase returns the next iterator, so a removed member must not advance it again. An empty
    // list is not null and stays.
    for (auto it = j.begin(); it != j.end();)
        it = it->is_null() ? j.erase(it) : std::next(it);
    return j;
}

} // namespace kivorel::search
