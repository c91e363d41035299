#pragma once

#include <QList>
#include <QString>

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

struct Author {
    std::optional<QString> login;
    std::optional<ConfigNumber> id;
    std::optional<QString> nodeId;
    std::optional<QString> avatarUrl;
    std::optional<QString> gravatarId;
    std::optional<QString> url;
    std::optional<QString> htmlUrl;
    std::optional<QString> followersUrl;
    std::optional<QString> followingUrl;
    std::optional<QString> gistsUrl;
    std::optional<QString> starredUrl;
    std::optional<QString> subscriptionsUrl;
    std::optional<QString> organizationsUrl;
    std::optional<QString> reposUrl;
    std::optional<QString> eventsUrl;
    std::optional<QString> receivedEventsUrl;
    std::optional<QString> type;
    std::optional<bool> siteAdmin;

    // Throws ConfigTypeError.
    static Author fromJson(const nlohmann::json &json);
};

// Same keys as Author, a distinct record.
struct Uploader {
    std::optional<QString> login;
    std::optional<ConfigNumber> id;
    std::optional<QString> nodeId;
    std::optional<QString> avatarUrl;
    std::optional<QString> gravatarId;
    std::optional<QString> url;
    std::optional<QString> htmlUrl;
    std::optional<QString> followersUrl;
    std::optional<QString> followingUrl;
    std::optional<QString> gistsUrl;
    std::optional<QString> starredUrl;
    std::optional<QString> subscriptionsUrl;
    std::optional<QString> organizationsUrl;
    std::optional<QString> reposUrl;
    std::optional<QString> eventsUrl;
    std::optional<QString> receivedEventsUrl;
    std::optional<QString> type;
    std::optional<bool> siteAdmin;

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
