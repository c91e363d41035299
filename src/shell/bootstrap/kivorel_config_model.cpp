/*
 * Turns a parsed JSON object into the header's records of optional fields. Every fromJson goes
 * through readConfig, which starts the shared reader; that reader works from the field lists,
 * where a key is paired with its member and, for texts, numbers, nested records and the asset
 * list, with a function that checks the JSON kind before filling the optional. Nested readers hand
 * a Path down so that a failure can tell where it arose. A mismatch ends the whole read, and
 * readConfig turns the reader's ReadError into the ConfigTypeError that callers expect.
 */
#include "shell/bootstrap/kivorel_config_model.h"

#include "core/json/json_reader.h"
#include "shell/bootstrap/bootstrap_error.h"

#include <limits>

// Read with the shared strict reader; the record keeps Qt texts for the bootstrap.
namespace kivorel::json {

namespace {

void readText(const Json &v, std::optional<QString> &out, const Path &where)
{
    if (!v.is_string())
        failKind(where, Kind::Text, v);
    // get_ref borrows the string held in v, so the one copy made is the conversion from UTF-8. It
    // needs the kind check first, because on another kind it throws the JSON library's own error.
    out = QString::fromStdString(v.get_ref<const std::string &>());
}

void readNumber(const Json &v, std::optional<ConfigNumber> &out, const Path &where)
{
    // is_number_integer() is true for unsigned values as well, so this test has to come first.
    // Otherwise a value above the int64 maximum would be read as signed and turn negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // 9223372036854775807 still fits and stays whole; 9223372036854775808 becomes a double,
        // and larger values may be rounded.
        out = u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? ConfigNumber(std::int64_t(u))
                                                                           : ConfigNumber(double(u));
    } else if (v.is_number_integer()) {
        out = ConfigNumber(v.get<std::int64_t>());
    } else if (v.is_number_float()) {
        // A number written as 5.0 stays a double, so users of a ConfigNumber must handle both
        // alternatives, even for an id.
        out = ConfigNumber(v.get<double>());
    } else {
        failKind(where, Kind::Real, v);
    }
}

template <class R>
void readRecord(const Json &v, std::optional<R> &out, const Path &where)
{
    if (!v.is_object())
        failKind(where, Kind::Object, v);
    // The record exists before its fields are read, so {} gives a present record with empty
    // fields. If a field fails, the half-filled record is lost with the exception.
    readFields(v, out.emplace(), where);
}

} // namespace

// Qt texts and numbers as they came, for the field lists.
template <class R, class M>
constexpr auto qtext(const char *key, M R::*member)
{
    return custom(key, member, &readText);
}
template <class R, class M>
constexpr auto qnumber(const char *key, M R::*member)
{
    return custom(key, member, &readNumber);
}

} // namespace kivorel::json

// One key list serves both records: a key added to KIVOREL_PERSON_FIELDS is added to Author and
// Uploader alike.
KIVOREL_RECORD_FIELDS(kivorel::Author, KIVOREL_PERSON_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::Uploader, KIVOREL_PERSON_FIELDS)

namespace kivorel::json {

namespace {
// Declared ahead because the release's field list takes its address, while its body comes after
// Fields<Assets>, through which it reads the elements.
void readAssets(const Json &v, std::optional<QList<Assets>> &out, const Path &where);
} // namespace

template <>
struct Fields<Assets> {
    using R = Assets;
    static constexpr auto list = std::tuple{
        custom("url", &R::url, &readText),
        custom("id", &R::id, &readNumber),
        custom("node_id", &R::nodeId, &readText),
        custom("name", &R::name, &readText),
        opt("label", &R::label),
        custom("uploader", &R::uploader, &readRecord<Uploader>),
        custom("content_type", &R::contentType, &readText),
        custom("state", &R::state, &readText),
        custom("size", &R::size, &readNumber),
        custom("download_count", &R::downloadCount, &readNumber),
        custom("created_at", &R::createdAt, &readText),
        custom("updated_at", &R::updatedAt, &readText),
        custom("browser_download_url", &R::browserDownloadUrl, &readText),
    };
};

template <>
struct Fields<KivorelConfigModel> {
    using R = KivorelConfigModel;
    // The link between key and member exists only here: a member added to the header stays empty
    // until it is listed.
    static constexpr auto list = std::tuple{
        custom("url", &R::url, &readText),
        custom("assets_url", &R::assetsUrl, &readText),
        custom("upload_url", &R::uploadUrl, &readText),
        custom("html_url", &R::htmlUrl, &readText),
        custom("id", &R::id, &readNumber),
        custom("author", &R::author, &readRecord<Author>),
        custom("node_id", &R::nodeId, &readText),
        custom("tag_name", &R::tagName, &readText),
        custom("target_commitish", &R::targetCommitish, &readText),
        custom("name", &R::name, &readText),
        opt("draft", &R::draft),
        custom("description", &R::description, &readText),
        opt("prerelease", &R::prerelease),
        custom("created_at", &R::createdAt, &readText),
        custom("published_at", &R::publishedAt, &readText),
        custom("assets", &R::assets, &readAssets),
        custom("tarball_url", &R::tarballUrl, &readText),
        custom("zipball_url", &R::zipballUrl, &readText),
        custom("body", &R::body, &readText),
    };
};

namespace {
void readAssets(const Json &v, std::optional<QList<Assets>> &out, const Path &where)
{
    if (!v.is_array())
        failKind(where, Kind::List, v);
    // An empty array therefore gives a present, empty list, which differs from an absent key.
    auto &list = out.emplace();
    list.reserve(qsizetype(v.size()));
    std::size_t i = 0;
    for (const auto &element : v) {
        // The Path points at its parent on the stack, so it is valid only during this read. The
        // third asset gets index 2.
        const Path here{&where, nullptr, i++};
        // A null element is refused, although null in place of the whole list is accepted.
        if (!element.is_object())
            failKind(here, Kind::Object, element);
        readFields(element, list.emplace_back(), here);
    }
}
} // namespace

} // namespace kivorel::json

namespace kivorel {

namespace {
template <class R>
R readConfig(const nlohmann::json &j)
{
    try {
        return json::read<R>(j);
    } catch (const json::ReadError &e) {
        throw ConfigTypeError(QString::fromUtf8(e.what()));
    }
}
} // namespace

Author Author::fromJson(const nlohmann::json &j) { return readConfig<Author>(j); }
Uploader Uploader::fromJson(const nlohmann::json &j) { return readConfig<Uploader>(j); }
Assets Assets::fromJson(const nlohmann::json &j) { return readConfig<Assets>(j); }
KivorelConfigModel KivorelConfigModel::fromJson(const nlohmann::json &j) { return readConfig<KivorelConfigModel>(j); }

} // namespace kivorel
