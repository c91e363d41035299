#pragma once

// The key lists of the download-link records. The title record and the download-links
// answer each have their own classes of these shapes; both read them with these lists.

#include "json/json_reader.h"

namespace kivorel::json {

// Other and StickySubtitle.
template <class R>
constexpr auto fileFields()
{
    return std::tuple{
        opt("access", &R::access), opt("dubled_sound", &R::dubledSound), opt("encoder", &R::encoder),
        opt("linkdl", &R::linkdl), opt("quality", &R::quality), opt("resolution", &R::resolution),
        opt("screenshot", &R::screenshot), opt("size", &R::size), opt("subtitle_type", &R::subtitleType)};
}

template <class R>
constexpr auto dubledFields()
{
    return std::tuple_cat(fileFields<R>(),
                          std::tuple{opt("dubbed_sound_title_1", &R::dubbedSoundTitle1),
                                     opt("dubbed_sound_title_2", &R::dubbedSoundTitle2),
                                     opt("dubbed_sound_link_1", &R::dubbedSoundLink1),
                                     opt("dubbed_sound_link_2", &R::dubbedSoundLink2)});
}

template <class R>
constexpr auto moviesLinksFields()
{
    return std::tuple{opt("sticky_subtitle", &R::stickySubtitle), opt("dubled", &R::dubled), opt("other", &R::other)};
}

template <class R>
constexpr auto seriesLinkFields()
{
    return std::tuple{
        opt("avgsizeseason", &R::avgsizeseason), opt("countpartseason", &R::countpartseason),
        opt("dllinkdub", &R::dllinkdub), opt("dllinkpart", &R::dllinkpart), opt("dllinktitle", &R::dllinktitle),
        opt("dubbing", &R::dubbing), opt("nameseason", &R::nameseason), opt("qulityseason", &R::qulityseason),
        opt("subtitle", &R::subtitle), opt("subtitle_type", &R::subtitleType)};
}

} // namespace kivorel::json
