#pragma once

#include "json/json_reader.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The title record of "single?post_id=" and its nested records. Several of these names
// also exist elsewhere as separate records (the download-links answer, the seen list),
// hence the namespace.
namespace kivorel::title {

using Text = std::optional<std::string>;
using Whole = std::optional<std::int64_t>;
using Truth = std::optional<bool>;

inline QString qs(const Text &t) { return t ? QString::fromStdString(*t) : QString(); }
inline QVariant qv(const Text &t) { return t ? QVariant(QString::fromStdString(*t)) : QVariant(); }
inline QVariant qv(const Whole &w) { return w ? QVariant(qlonglong(*w)) : QVariant(); }
inline QVariant qv(const Truth &b) { return b ? QVariant(*b) : QVariant(); }
QVariant qv(const json::Json &any);
QStringList qsl(const std::vector<std::string> &texts);

struct Cast {
    Q_GADGET
    Q_PROPERTY(QString image READ qml_image)
    Q_PROPERTY(QString name READ qml_name)
    Q_PROPERTY(QString slug READ qml_slug)
    Q_PROPERTY(QString taxonomy READ qml_taxonomy)
    Q_PROPERTY(QVariant termId READ qml_termId)
public:
    Text image;
    Text name;
    Text slug;
    Text taxonomy;
    Whole termId;

    QString qml_image() const { return qs(image); }
    QString qml_name() const { return qs(name); }
    QString qml_slug() const { return qs(slug); }
    QString qml_taxonomy() const { return qs(taxonomy); }
    QVariant qml_termId() const { return qv(termId); }
    static Cast fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct Genre {
    Q_GADGET
    Q_PROPERTY(QVariant count READ qml_count)
    Q_PROPERTY(QString description READ qml_description)
    Q_PROPERTY(QString filter READ qml_filter)
    Q_PROPERTY(QString name READ qml_name)
    Q_PROPERTY(QVariant parent READ qml_parent)
    Q_PROPERTY(QString slug READ qml_slug)
    Q_PROPERTY(QString taxonomy READ qml_taxonomy)
    Q_PROPERTY(QString image READ qml_image)
    Q_PROPERTY(QVariant termGroup READ qml_termGroup)
    Q_PROPERTY(QVariant termId READ qml_termId)
    Q_PROPERTY(QVariant termTaxonomyId READ qml_termTaxonomyId)
public:
    Whole count;
    Text description;
    Text filter;
    Text name;
    Whole parent;
    Text slug;
    Text taxonomy;
    Text image;
    Whole termGroup;
    Whole termId;
    Whole termTaxonomyId;

    QVariant qml_count() const { return qv(count); }
    QString qml_description() const { return qs(description); }
    QString qml_filter() const { return qs(filter); }
    QString qml_name() const { return qs(name); }
    QVariant qml_parent() const { return qv(parent); }
    QString qml_slug() const { return qs(slug); }
    QString qml_taxonomy() const { return qs(taxonomy); }
    QString qml_image() const { return qs(image); }
    QVariant qml_termGroup() const { return qv(termGroup); }
    QVariant qml_termId() const { return qv(termId); }
    QVariant qml_termTaxonomyId() const { return qv(termTaxonomyId); }
    static Genre fromJson(const json::Json &j);
    json::Json toJson() const; // leaves out "image"
};

// A user list that holds the title; the list card reads `title` and `id` by name.
struct ListElement {
    Q_GADGET
    Q_PROPERTY(QString id READ qmlId)
    Q_PROPERTY(QString title READ qmlTitle)
public:
    Text id;
    Whole count;
    Text date;
    std::vector<std::string> images;
    Text title;
    Text type;
    Text userId;
    Text userName;

    QString qmlId() const { return qs(id); }
    QString qmlTitle() const { return qs(title); }
    static ListElement fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct Related {
    Q_GADGET
    Q_PROPERTY(QVariant postID READ qml_postID)
    Q_PROPERTY(QString type READ qml_type)
    Q_PROPERTY(QString image READ qml_image)
    Q_PROPERTY(QString rate READ qml_rate)
    Q_PROPERTY(QString votes READ qml_votes)
    Q_PROPERTY(QString title READ qml_title)
    Q_PROPERTY(QString dubbed READ qml_dubbed)
    Q_PROPERTY(QString online READ qml_online)
    Q_PROPERTY(QString percentLike READ qml_percentLike)
    Q_PROPERTY(QString subtitle READ qml_subtitle)
    Q_PROPERTY(QString part READ qml_part)
    Q_PROPERTY(QString season READ qml_season)
    Q_PROPERTY(QString release READ qml_release)
    Q_PROPERTY(QString plot READ qml_plot)
public:
    Whole postID;
    Text type;
    Text image;
    Text rate;
    Text votes;
    Text title;
    Text dubbed;
    Text online;
    Text percentLike;
    Text subtitle;
    Text part;
    Text season;
    Text release;
    Text plot;

    QVariant qml_postID() const { return qv(postID); }
    QString qml_type() const { return qs(type); }
    QString qml_image() const { return qs(image); }
    QString qml_rate() const { return qs(rate); }
    QString qml_votes() const { return qs(votes); }
    QString qml_title() const { return qs(title); }
    QString qml_dubbed() const { return qs(dubbed); }
    QString qml_online() const { return qs(online); }
    QString qml_percentLike() const { return qs(percentLike); }
    QString qml_subtitle() const { return qs(subtitle); }
    QString qml_part() const { return qs(part); }
    QString qml_season() const { return qs(season); }
    QString qml_release() const { return qs(release); }
    QString qml_plot() const { return qs(plot); }
    static Related fromJson(const json::Json &j);
    json::Json toJson() const;
};

// A poster of a collection or suggestion row; poster cards read it by member name.
struct Item {
    Q_GADGET
    Q_PROPERTY(qlonglong postID READ qmlPostID)
    Q_PROPERTY(QString type READ qmlType)
    Q_PROPERTY(QString image READ qmlImage)
    Q_PROPERTY(QString rate READ qmlRate)
    Q_PROPERTY(QString title READ qmlTitle)
    Q_PROPERTY(QString dubbed READ qmlDubbed)
    Q_PROPERTY(QString release READ qmlRelease)
    Q_PROPERTY(QString subtitle READ qmlSubtitle)
    Q_PROPERTY(QString online READ qmlOnline)
    Q_PROPERTY(QString percentLike READ qmlPercentLike)
    Q_PROPERTY(QString plot READ qmlPlot)
    Q_PROPERTY(QString status READ qmlStatus)
public:
    std::int64_t postID = 0;
    std::string type;
    std::string image;
    std::string rate;
    std::string title;
    std::string dubbed;
    std::string release;
    std::string subtitle;
    std::string online;
    std::string percentLike;
    std::string plot;
    std::string status;

    qlonglong qmlPostID() const { return postID; }
    QString qmlType() const { return QString::fromStdString(type); }
    QString qmlImage() const { return QString::fromStdString(image); }
    QString qmlRate() const { return QString::fromStdString(rate); }
    QString qmlTitle() const { return QString::fromStdString(title); }
    QString qmlDubbed() const { return QString::fromStdString(dubbed); }
    QString qmlRelease() const { return QString::fromStdString(release); }
    QString qmlSubtitle() const { return QString::fromStdString(subtitle); }
    QString qmlOnline() const { return QString::fromStdString(online); }
    QString qmlPercentLike() const { return QString::fromStdString(percentLike); }
    QString qmlPlot() const { return QString::fromStdString(plot); }
    QString qmlStatus() const { return QString::fromStdString(status); }
    static Item fromJson(const json::Json &j);
};

// The title's collection row; when present every key is required.
struct Collection {
    std::string title;
    std::string taxonomy;
    std::vector<Item> items;

    static Collection fromJson(const json::Json &j);
};

// A row of suggested titles; the same keys as Collection, a record of its own.
struct Suggestions {
    std::string title;
    std::string taxonomy;
    std::vector<Item> items;

    static Suggestions fromJson(const json::Json &j);
};

struct Other {
    Truth access;
    Text dubledSound;
    Text encoder;
    Text linkdl;
    Text quality;
    Text resolution;
    Text screenshot;
    Text size;
    Text subtitleType;

    static Other fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct StickySubtitle {
    Truth access;
    Text dubledSound;
    Text encoder;
    Text linkdl;
    Text quality;
    Text resolution;
    Text screenshot;
    Text size;
    Text subtitleType;

    static StickySubtitle fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct Dubled {
    Truth access;
    Text dubledSound;
    Text encoder;
    Text linkdl;
    Text quality;
    Text resolution;
    Text screenshot;
    Text size;
    Text subtitleType;
    Text dubbedSoundTitle1;
    Text dubbedSoundTitle2;
    Text dubbedSoundLink1;
    Text dubbedSoundLink2;

    static Dubled fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct MoviesLinks {
    std::vector<StickySubtitle> stickySubtitle;
    std::vector<Dubled> dubled;
    std::vector<Other> other;

    static MoviesLinks fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct SeriesLink {
    Text avgsizeseason;
    Text countpartseason;
    std::vector<std::string> dllinkdub;
    std::vector<std::string> dllinkpart;
    std::vector<std::string> dllinktitle;
    Text dubbing;
    Text nameseason;
    Text qulityseason;
    Text subtitle;
    Text subtitleType;

    static SeriesLink fromJson(const json::Json &j);
    json::Json toJson() const;
};

// One playable file of a film; the play page reads `quality`, `type`, `file`, `faVtt`.
struct MoviesOnlinePlay {
    Q_GADGET
    Q_PROPERTY(QVariant access READ qmlAccess)
    Q_PROPERTY(QVariant enVtt READ qmlEnVtt)
    Q_PROPERTY(QVariant faVtt READ qmlFaVtt)
    Q_PROPERTY(QVariant file READ qmlFile)
    Q_PROPERTY(QString part READ qmlPart)
    Q_PROPERTY(QVariant postID READ qmlPostID)
    Q_PROPERTY(QString quality READ qmlQuality)
    Q_PROPERTY(QString season READ qmlSeason)
    Q_PROPERTY(QString type READ qmlType)
public:
    Truth access;
    json::Json enVtt; // any value, kept unchanged; null when absent
    json::Json faVtt;
    json::Json file;
    Text part;
    Whole postID;
    Text quality;
    Text season;
    Text type;

    QVariant qmlAccess() const { return qv(access); }
    QVariant qmlEnVtt() const { return qv(enVtt); }
    QVariant qmlFaVtt() const { return qv(faVtt); }
    QVariant qmlFile() const { return qv(file); }
    QString qmlPart() const { return qs(part); }
    QVariant qmlPostID() const { return qv(postID); }
    QString qmlQuality() const { return qs(quality); }
    QString qmlSeason() const { return qs(season); }
    QString qmlType() const { return qs(type); }
    static MoviesOnlinePlay fromJson(const json::Json &j);
    json::Json toJson() const;
};

// One episode.
struct PlayLink {
    Q_GADGET
    Q_PROPERTY(QVariant seen READ qmlSeen)
    Q_PROPERTY(QString url READ qmlUrl)
    Q_PROPERTY(QVariant currentTime READ qmlCurrentTime)
public:
    Truth seen;
    Text url;
    Whole currentTime;

    QVariant qmlSeen() const { return qv(seen); }
    QString qmlUrl() const { return qs(url); }
    QVariant qmlCurrentTime() const { return qv(currentTime); }
    static PlayLink fromJson(const json::Json &j);
    json::Json toJson() const;
};

// One version of one season; the play page reads `seasonQuality`, `type`, `playLink`.
struct SeriesOnlinePlay {
    Q_GADGET
    Q_PROPERTY(QString seasonName READ qmlSeasonName)
    Q_PROPERTY(QString seasonQuality READ qmlSeasonQuality)
    Q_PROPERTY(QString type READ qmlType)
    Q_PROPERTY(QStringList faVtt READ qmlFaVtt)
    Q_PROPERTY(QVariant access READ qmlAccess)
    Q_PROPERTY(QVariant seen READ qmlSeen)
    Q_PROPERTY(QStringList enVtt READ qmlEnVtt)
    Q_PROPERTY(QVariantList playLink READ qmlPlayLink)
    Q_PROPERTY(QVariant currentTime READ qmlCurrentTime)
public:
    Text seasonName;
    Text seasonQuality;
    Text type;
    std::vector<std::string> faVtt;
    Truth access;
    Truth seen;
    std::vector<std::string> enVtt;
    std::vector<PlayLink> playLink;
    Whole currentTime;

    QString qmlSeasonName() const { return qs(seasonName); }
    QString qmlSeasonQuality() const { return qs(seasonQuality); }
    QString qmlType() const { return qs(type); }
    QStringList qmlFaVtt() const { return qsl(faVtt); }
    QVariant qmlAccess() const { return qv(access); }
    QVariant qmlSeen() const { return qv(seen); }
    QStringList qmlEnVtt() const { return qsl(enVtt); }
    QVariantList qmlPlayLink() const;
    QVariant qmlCurrentTime() const { return qv(currentTime); }
    static SeriesOnlinePlay fromJson(const json::Json &j);
    json::Json toJson() const;
};

// The title record: 54 keys read into 53 fields ("play_url" is checked, not kept).
// One record is shared by all its holders (KivorelDetailRef); the title page and the
// playback code change some fields in place and every holder sees the change.
struct KivorelDetailModel {
    Text age;
    Text chanel;
    std::vector<Cast> director;
    Collection collection;
    Text commentCount;
    Suggestions suggestions;
    Text country;
    Text cover;
    Text dubbed;
    Text dubbingAgents;
    Text endDlrowText;
    Text updateStatus;
    Text faTitle;
    Text image;
    Text imdbid;
    Text language;
    Whole likeDisCount;
    std::vector<ListElement> lists;
    Text metacriticRate;
    std::vector<MoviesOnlinePlay> moviesOnlinePlay;
    Text notif;
    Text online;
    Text part;
    Text percentLike;
    Text plot;
    Whole postID;
    Text quality;
    Text rate;
    Text rottenTomatoes;
    Text runtime;
    Text season;
    std::vector<std::vector<SeriesLink>> seriesLinks;
    std::vector<std::vector<SeriesOnlinePlay>> seriesOnlinePlay;
    Text status;
    Truth subscriber;
    Text subtitle;
    Text title;
    Text top250;
    Text trailer;
    Text notifText;
    Text type;
    Text vote;
    Whole movieOnlinePlayCurrentTime;
    Text watchlist;
    std::string likeStatus = "none";
    Text kivorelRate;
    Text kivorelRateCount;
    std::vector<Cast> cast;
    std::vector<Genre> genre;
    std::optional<MoviesLinks> moviesLinks;
    std::vector<Genre> release;
    std::vector<std::string> seriesLinksSeasonsText;
    std::vector<Related> related;

    bool isSeries() const { return type && *type == "series"; }

    // Throws json::ReadError; the rvalue form moves the answer's texts into the record.
    static KivorelDetailModel fromJson(const json::Json &j);
    static KivorelDetailModel fromJson(json::Json &&j);
    json::Json toJson() const; // without "play_url", "collection", "suggestions"
};

using KivorelDetailRef = std::shared_ptr<KivorelDetailModel>;

} // namespace kivorel::title

namespace kivorel {
using title::KivorelDetailModel;
using title::KivorelDetailRef;
} // namespace kivorel
