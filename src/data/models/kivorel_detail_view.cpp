#include "models/kivorel_detail_view.h"

namespace kivorel::title {
namespace {

template <class T>
QVariantList maps(const std::vector<T> &records)
{
    QVariantList out;
    out.reserve(qsizetype(records.size()));
    for (const auto &r : records)
        out.push_back(toVariant(r.toJson()));
    return out;
}

template <class T>
QVariantList nestedMaps(const std::vector<std::vector<T>> &rows)
{
    QVariantList out;
    out.reserve(qsizetype(rows.size()));
    for (const auto &row : rows)
        out.push_back(maps(row));
    return out;
}

template <class T>
QVariantList gadgets(const std::vector<T> &records)
{
    QVariantList out;
    out.reserve(qsizetype(records.size()));
    for (const auto &r : records)
        out.push_back(QVariant::fromValue(r));
    return out;
}

template <class T>
QVariantList nestedGadgets(const std::vector<std::vector<T>> &rows)
{
    QVariantList out;
    out.reserve(qsizetype(rows.size()));
    for (const auto &row : rows)
        out.push_back(gadgets(row));
    return out;
}

template <class Row>
QVariantMap row(const Row &r)
{
    return {{"title", QString::fromStdString(r.title)},
            {"taxonomy", QString::fromStdString(r.taxonomy)},
            {"items", gadgets(r.items)}};
}

} // namespace

QVariant toVariant(const json::Json &v)
{
    switch (v.type()) {
    case json::Json::value_t::string: return QString::fromStdString(v.get<std::string>());
    case json::Json::value_t::boolean: return v.get<bool>();
    case json::Json::value_t::number_integer: return qlonglong(v.get<std::int64_t>());
    case json::Json::value_t::number_unsigned: return qulonglong(v.get<std::uint64_t>());
    case json::Json::value_t::number_float: return v.get<double>();
    case json::Json::value_t::array: {
        QVariantList out;
        for (const auto &e : v)
            out.push_back(toVariant(e));
        return out;
    }
    case json::Json::value_t::object: {
        QVariantMap out;
        for (auto it = v.begin(); it != v.end(); ++it)
            out.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return out;
    }
    default: return {};
    }
}

KivorelDetailView::KivorelDetailView(KivorelDetailRef record, QObject *parent)
    : QObject(parent), m_record(record ? std::move(record) : std::make_shared<KivorelDetailModel>())
{
}

void KivorelDetailView::edit(const std::function<void(KivorelDetailModel &)> &change)
{
    change(*m_record);
    emit changed();
}

void KivorelDetailView::setWatchlist(const QString &value)
{
    edit([&](KivorelDetailModel &r) { r.watchlist = value.toStdString(); });
}

void KivorelDetailView::applyLike(const std::string &likeStatus, const std::optional<std::string> &percentLike,
                                  std::optional<std::int64_t> likeDisCount)
{
    edit([&](KivorelDetailModel &r) {
        r.likeStatus = likeStatus;
        if (percentLike && !percentLike->empty())
            r.percentLike = *percentLike;
        if (likeDisCount)
            r.likeDisCount = *likeDisCount;
    });
}

QVariantList KivorelDetailView::director() const
{
    const auto &r = *m_record;
    return gadgets(r.director);
}

QVariantMap KivorelDetailView::collection() const
{
    const auto &r = *m_record;
    return row(r.collection);
}

QVariantMap KivorelDetailView::suggestions() const
{
    const auto &r = *m_record;
    return row(r.suggestions);
}

QVariantList KivorelDetailView::lists() const
{
    const auto &r = *m_record;
    return gadgets(r.lists);
}

QVariantList KivorelDetailView::moviesOnlinePlay() const
{
    const auto &r = *m_record;
    return gadgets(r.moviesOnlinePlay);
}

QVariantList KivorelDetailView::seriesLinks() const
{
    const auto &r = *m_record;
    return nestedMaps(r.seriesLinks);
}

QVariantList KivorelDetailView::seriesOnlinePlay() const
{
    const auto &r = *m_record;
    return nestedGadgets(r.seriesOnlinePlay);
}

QVariantList KivorelDetailView::cast() const
{
    const auto &r = *m_record;
    return gadgets(r.cast);
}

QVariantList KivorelDetailView::genre() const
{
    const auto &r = *m_record;
    return gadgets(r.genre);
}

QVariant KivorelDetailView::moviesLinks() const
{
    const auto &r = *m_record;
    return r.moviesLinks ? toVariant(r.moviesLinks->toJson()) : QVariant();
}

QVariantList KivorelDetailView::release() const
{
    const auto &r = *m_record;
    return gadgets(r.release);
}

QStringList KivorelDetailView::seriesLinksSeasonsText() const
{
    const auto &r = *m_record;
    return qsl(r.seriesLinksSeasonsText);
}

QVariantList KivorelDetailView::related() const
{
    const auto &r = *m_record;
    return gadgets(r.related);
}

} // namespace kivorel::title
