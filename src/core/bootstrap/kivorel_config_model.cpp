/*
 * Turns parsed JSON into typed configuration records and refuses values of the wrong kind. Each
 * record is read through a Reader, which looks keys up, checks kinds and builds error texts from
 * the place name it was given. Nested records go through their own fromJson(), so an error deep
 * inside throws past the callers and no partly filled record is returned. Keys the code does not
 * ask for are ignored.
 */
#include "bootstrap/kivorel_config_model.h"

#include "bootstrap/bootstrap_error.h"

#include <limits>

// Strict kind checks, kept local until the shared record readers take them over.
namespace kivorel {
namespace {

using nlohmann::json;

class Reader {
public:
    Reader(const json &object, QString where) : m_object(object), m_where(std::move(where))
    {
        // Checked up front because find() on a JSON value that is not an object just returns
        // end(), and the record would look empty instead of wrong. The text uses m_where, as the
        // parameter has already been moved from.
        if (!m_object.is_object())
            throw ConfigTypeError(QStringLiteral("Expected a JSON object at %1").arg(m_where));
    }

    // Absent key and null both mean "no value".
    const json *find(const char *key) const
    {
        auto it = m_object.find(key);
        if (it == m_object.end() || it->is_null())
            return nullptr;
        // Points into the caller's JSON, so it holds only while that value lives unchanged.
        return &*it;
    }

    std::optional<QString> text(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_string())
            fail(key, "a text");
        return QString::fromStdString(v->get_ref<const std::string &>());
    }

    std::optional<ConfigNumber> number(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        // Unsigned comes first because is_number_integer() is true for unsigned values too. The
        // parser stores 42 as unsigned, and it fits std::int64_t; 9223372036854775808 is one above
        // the maximum, so it becomes a double. Larger values may lose their low digits that way.
        if (v->is_number_unsigned()) {
            auto u = v->get<std::uint64_t>();
            if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return ConfigNumber(std::int64_t(u));
            return ConfigNumber(double(u));
        }
        if (v->is_number_integer())
            return ConfigNumber(v->get<std::int64_t>());
        if (v->is_number_float())
            return ConfigNumber(v->get<double>());
        fail(key, "a number");
    }

    std::optional<bool> boolean(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        // Strict: the numbers 0 and 1 and the text "true" are refused.
        if (!v->is_boolean())
            fail(key, "a boolean");
        return v->get<bool>();
    }

    std::optional<json> any(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        return *v;
    }

    // The object test here names the place from this reader, such as "configuration.author". Past
    // it, the record's own fromJson() starts a new place name, so a login of the wrong kind inside
    // is reported at "author.login".
    template<typename Record>
    std::optional<Record> record(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_object())
            fail(key, "an object");
        return Record::fromJson(*v);
    }

    QString path(const char *key) const { return m_where + QLatin1Char('.') + QLatin1String(key); }

    [[noreturn]] void fail(const char *key, const char *expected) const
    {
        throw ConfigTypeError(QStringLiteral("Expected %1 at %2").arg(QLatin1String(expected), path(key)));
    }

private:
    // A reference, not a copy: the JSON must outlive the Reader. Here each Reader lives within one
    // function call.
    const json &m_object;
    QString m_where;
};

// Author and Uploader share their keys but are separate records.
template<typename Person>
Person readPerson(const json &object, const QString &where)
{
    Reader r(object, where);
    Person p;
    p.login = r.text("login");
    p.id = r.number("id");
    p.nodeId = r.text("node_id");
    p.avatarUrl = r.text("avatar_url");
    p.gravatarId = r.text("gravatar_id");
    p.url = r.text("url");
    p.htmlUrl = r.text("html_url");
    p.followersUrl = r.text("followers_url");
    p.followingUrl = r.text("following_url");
    p.gistsUrl = r.text("gists_url");
    p.starredUrl = r.text("starred_url");
    p.subscriptionsUrl = r.text("subscriptions_url");
    p.organizationsUrl = r.text("organizations_url");
    p.reposUrl = r.text("repos_url");
    p.eventsUrl = r.text("events_url");
    p.receivedEventsUrl = r.text("received_events_url");
    p.type = r.text("type");
    p.siteAdmin = r.boolean("site_admin");
    return p;
}

} // namespace

Author Author::fromJson(const nlohmann::json &json)
{
    return readPerson<Author>(json, QStringLiteral("author"));
}

Uploader Uploader::fromJson(const nlohmann::json &json)
{
    return readPerson<Uploader>(json, QStringLiteral("uploader"));
}

Assets Assets::fromJson(const nlohmann::json &json)
{
    // The place name carries no index, so a wrong id in any element is reported at "assets[].id".
    Reader r(json, QStringLiteral("assets[]"));
    Assets a;
    a.url = r.text("url");
    a.id = r.number("id");
    a.nodeId = r.text("node_id");
    a.name = r.text("name");
    // Kept as raw JSON, so a label of any kind is accepted.
    a.label = r.any("label");
    a.uploader = r.record<Uploader>("uploader");
    a.contentType = r.text("content_type");
    a.state = r.text("state");
    a.size = r.number("size");
    a.downloadCount = r.number("download_count");
    a.createdAt = r.text("created_at");
    a.updatedAt = r.text("updated_at");
    a.browserDownloadUrl = r.text("browser_download_url");
    return a;
}

KivorelConfigModel KivorelConfigModel::fromJson(const nlohmann::json &json)
{
    Reader r(json, QStringLiteral("configuration"));
    KivorelConfigModel m;
    m.url = r.text("url");
    m.assetsUrl = r.text("assets_url");
    m.uploadUrl = r.text("upload_url");
    m.htmlUrl = r.text("html_url");
    m.id = r.number("id");
    m.author = r.record<Author>("author");
    m.nodeId = r.text("node_id");
    m.tagName = r.text("tag_name");
    m.targetCommitish = r.text("target_commitish");
    m.name = r.text("name");
    m.draft = r.boolean("draft");
    m.description = r.text("description");
    m.prerelease = r.boolean("prerelease");
    m.createdAt = r.text("created_at");
    m.publishedAt = r.text("published_at");
    // An absent or null list leaves m.assets untouched, while an empty list assigns an empty
    // QList.
    if (const nlohmann::json *list = r.find("assets")) {
        if (!list->is_array())
            r.fail("assets", "a list");
        QList<Assets> assets;
        // Order is kept. One bad element, null included, throws and ends the whole read.
        for (const auto &element : *list)
            assets.append(Assets::fromJson(element));
        m.assets = std::move(assets);
    }
    m.tarballUrl = r.text("tarball_url");
    m.zipballUrl = r.text("zipball_url");
    m.body = r.text("body");
    return m;
}

} // namespace kivorel
