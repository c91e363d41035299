/*
 * Generates the JSON functions of the title records and adds by hand the one overload that takes
 * the parsed answer as an rvalue.
 */
#include "data/models/kivorel_detail_model.h"

KIVOREL_DOWNLOAD_LINK_READERS(kivorel::title)
KIVOREL_RECORD_READ_WRITE(kivorel::title::Cast)
KIVOREL_RECORD_READ_WRITE(kivorel::title::Genre)
KIVOREL_RECORD_READ_WRITE(kivorel::title::ListElement)
KIVOREL_RECORD_READ_WRITE(kivorel::title::Related)
KIVOREL_RECORD_READ(kivorel::title::Item)
KIVOREL_RECORD_READ(kivorel::title::Collection)
KIVOREL_RECORD_READ(kivorel::title::Suggestions)
KIVOREL_RECORD_READ_WRITE(kivorel::title::MoviesOnlinePlay)
KIVOREL_RECORD_READ_WRITE(kivorel::title::PlayLink)
KIVOREL_RECORD_READ_WRITE(kivorel::title::SeriesOnlinePlay)
KIVOREL_RECORD_READ_WRITE(kivorel::title::KivorelDetailModel)

namespace kivorel::title {

// j has a name and is therefore an lvalue here; without std::move, read would be given an lvalue
// and could not take the texts over. After the call, even one that throws, the caller's j may have
// lost its contents.
KivorelDetailModel KivorelDetailModel::fromJson(json::Json &&j) { return json::read<KivorelDetailModel>(std::move(j)); }

} // namespace kivorel::title
