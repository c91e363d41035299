#pragma once

#include <QList>
#include <QString>

#include "core/json/record.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <variant>

namespace kivorel {

// The answer of the bootstrap configuration endpoint: a software-release object.
// Only `description` drives anything (the scrambled archive address); every other
// key is read and kind-checked so a malformed answer fails the bootstrap.
// Every field is optional: an absent key or JSON null leaves it empty.
// A JSON number is kept as it came: whole or real.
using ConfigNumber = std::variant<std::int64_t, double>;

// Author and Uploader share their keys but are separate records.
#define KIVOREL_PERSON_FIELDS(F, C)                                                                                    \
    F(std::optional<QString>, QString, login, "login", qtext)                                                          \
    F(std::optional<ConfigNumber>, QVariant, id, "id", qnumber)                                                        \
    F(std::optional<QString>, QString, nodeId, "node_id", qtext)                                                       \
    F(std::optional<QString>, QString, avatarUrl, "avatar_url", qtext)                                                 \
    F(std::optional<QString>, QString, gravatarId, "gravatar_id", qtext)                                               \
    F(std::optional<QString>, QString, url, "url", qtext)                                                              \
    F(std::optional<QString>, QString, htmlUrl, "html_url", qtext)                                                     \
    F(std::optional<QString>, QString, followersUrl, "followers_url", qtext)                                           \
    F(std::optional<QString>, QString, followingUrl, "following_url", qtext)                                           \
    F(std::optional<QString>, QString, gistsUrl, "gists_url", qtext)                                                   \
    F(std::optional<QString>, QString, starredUrl, "starred_url", qtext)                                               \
    F(std::optional<QString>, QString, subscriptionsUrl, "subscriptions_url", qtext)                                   \
    F(std::optional<QString>, QString, organizationsUrl, "organizations_url", qtext)                                   \
    F(std::optional<QString>, QString, reposUrl, "repos_url", qtext)                                                   \
    F(std::optional<QString>, QString, eventsUrl, "events_url", qtext)                                                 \
    F(std::optional<QString>, QString, receivedEventsUrl, "received_events_url", qtext)                                \
    F(std::optional<QString>, QString, type, "type", qtext)                                                            \
    F(std::optional<bool>, QVariant, siteAdmin, "site_admin", opt)

struct Author {
    KIVOREL_RECORD_MEMBERS(KIVOREL_PERSON_FIELDS)
    // Throws ConfigTypeError.
    static Author fromJson(const nlohmann::json &json);
};

struct Uploader {
    KIVOREL_RECORD_MEMBERS(KIVOREL_PERSON_FIELDS)
    static Uploader fromJson(const nlohmann::json &json);
};

struct Assets {
    std::optional<QString> url;
    std::optional<ConfigNumber> id;
    std::optional<QString> nodeId;
    std::optional<QString> name;
    std::optional<nlohmann::json> label; // any kind
    std::optional<Uploader> uploader;
    std::optional<QString> contentType;
    std::optional<QString> state;
    std::optional<ConfigNumber> size;
    std::optional<ConfigNumber> downloadCount;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> browserDownloadUrl;

    static Assets fromJson(const nlohmann::json &json);
};

struct KivorelConfigModel {
    std::optional<QString> url;
    std::optional<QString> assetsUrl;
    std::optional<QString> uploadUrl;
    std::optional<QString> htmlUrl;
    std::optional<ConfigNumber> id;
    std::optional<Author> author;
    std::optional<QString> nodeId;
    std::optional<QString> tagName;
    std::optional<QString> targetCommitish;
    std::optional<QString> name;
    std::optional<bool> draft;
    std::optional<QString> description;
    std::optional<bool> prerelease;
    std::optional<QString> createdAt;
    std::optional<QString> publishedAt;
    std::optional<QList<Assets>> assets; // absent key: no list at all
    std::optional<QString> tarballUrl;
    std::optional<QString> zipballUrl;
    std::optional<QString> body;

    // The decoded answer must be a JSON object. Throws ConfigTypeError naming the
    // offending key; no partial record is returned.
    static KivorelConfigModel fromJson(const nlohmann::json &json);
};

} // namespace kivorel
