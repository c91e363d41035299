#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_actors_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

// The people directory and a person's page. Every value a user or the service
// chose (name, gender, profession, slug, role, sort) enters the path
// percent-encoded, so "&" or "#" cannot rewrite the query or drop the session keys.
namespace kivorel::actors {

// "cast?page=<p>&per_page=18" then "&actor_name=", "&gender=", "&profession=" for the
// values that are not empty, in this order.
std::string kivorelCastListPath(const QString &name, const QString &gender, int page, const QString &profession);
// Throws "Expected a list and total page info" without a "results" list, or the reader's error.
KivorelCastListModel kivorelCastListFromAnswer(json::MaybeAnswer answer);
QCoro::Task<KivorelCastListModel> kivorelCastListData(QString name, QString gender, int page, QString profession);

// The header: "actors?actor_slug=<s>&role=<r>&paged=1&per_page=10" and "&sorder=" when
// the sort is not empty (so the default order sends "0").
std::string kivorelActorPath(const QString &slug, const QString &role, const QString &sorder);
// A map is read; anything else, or no answer, is the empty record.
KivorelActorDetailModel kivorelActorFromAnswer(json::MaybeAnswer answer);
QCoro::Task<KivorelActorDetailModel> kivorelActorData(QString slug, QString role, QString sorder);

// One page of the person's films or series: "&paged_movie=" or "&paged_series=",
// "&sorder=" only for a sort that is neither none nor empty.
enum class Works { Films, Series };
std::string kivorelActorWorksPath(Works works, const QString &slug, int page, const QString &role,
                                  const std::optional<QString> &sorder);
// The list under "posts" or "series"; no answer, another body or no list give an
// empty page; an entry that cannot be read is left out.
std::vector<Posts> kivorelActorPostsFromAnswer(const json::MaybeAnswer &answer);
std::vector<Series> kivorelActorSeriesFromAnswer(const json::MaybeAnswer &answer);
QCoro::Task<std::vector<Posts>> kivorelActorPostsData(QString slug, int page, QString role,
                                                      std::optional<QString> sorder);
QCoro::Task<std::vector<Series>> kivorelActorSeriesData(QString slug, int page, QString role,
                                                        std::optional<QString> sorder);

} // namespace kivorel::actors
