/*
 * Reads and writes the download-link answer so that both of its lists exist after a read and its
 * three keys are there in the output.
 */
#include "data/models/kivorel_dllinks_model.h"

KIVOREL_DOWNLOAD_LINK_READERS(kivorel::dllinks)

namespace kivorel::dllinks {

KivorelDlLinksModel KivorelDlLinksModel::fromJson(const json::Json &j)
{
    auto out = json::read<KivorelDlLinksModel>(j);
    // A read object always gives both lists, empty when absent.
    if (!out.seriesLinks)
        out.seriesLinks.emplace();
    // With the lists set, isEmptyRecord is false even for a read of {}.
    if (!out.seriesLinksSeasonsText)
        out.seriesLinksSeasonsText.emplace();
    return out;
}

json::Json KivorelDlLinksModel::toJson() const
{
    json::Json out = json::Json::object();
    out["seriesLinks"] = seriesLinks ? json::writeValue(*seriesLinks) : json::Json::array();
    // Missing movie links become null, unlike the lists, which become [].
    out["moviesLinks"] = moviesLinks ? moviesLinks->toJson() : json::Json();
    out["seriesLinksSeasonsText"] = seriesLinksSeasonsText ? json::Json(*seriesLinksSeasonsText) : json::Json::array();
    return out;
}

} // namespace kivorel::dllinks
