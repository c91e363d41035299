/*
 * Holds the state behind the categories panel and turns taps on its entries and genres into
 * navigation. A payload is stored as JSON, and the lists shown are rebuilt from it on each read,
 * with missing or odd fields turned into empty text. A tap looks up its item by index, maps it to
 * a CategoryAction and passes that to run, which loads the search preset, closes the panel and
 * pushes the page. The outside world is reached only through the hooks, either the object's own or
 * the installed ones.
 */
#include "shell/categories/categories_menu.h"

namespace kivorel::shell {

namespace {
// The text form of a payload value: strings as they are, numbers as written.
QString textOf(const nlohmann::json &j, const char *key)
{
    if (!j.is_object())
        return {};
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Other types give their JSON text: the number 12 becomes "12" and true becomes "true".
    return QString::fromStdString(it->dump());
}

QVariantList genresOf(const nlohmann::json &payload, const char *key)
{
    QVariantList out;
    // The order matters: operator[] on a const object needs the key to exist, so contains() has to
    // come first.
    if (!payload.is_object() || !payload.contains(key) || !payload[key].is_array())
        return out;
    for (const auto &g : payload[key]) {
        const QString count = textOf(g, "count");
        out.push_back(QVariantMap{{"name", textOf(g, "name")},
                                  {"count", count},
                                  {"countText", QStringLiteral(" (") + count + QLatin1Char(')')},
                                  {"taxonomy", textOf(g, "taxonomy")}});
    }
    return out;
}

CategoryAction query(const QString &title, CategoryPreset preset)
{
    return {QStringLiteral("QueryPage"), {{"title", title}}, preset};
}
} // namespace

CategoryAction categoryActionFor(const std::optional<QString> &slug, const QString &name)
{
    const QString s = slug.value_or(QString());
    // Slugs are matched exactly, case included. An absent slug and an unknown one both end at the
    // last return.
    if (slug) {
        // Fields not named in the braces stay empty, so each preset lists just the filters it
        // sets.
        if (s == "all-movie")
            return query(QStringLiteral("فیـــلم ها"), {.searchPosttype = "movie", .sorder = "1"});
        if (s == "series")
            return query(QStringLiteral("سریال"), {.searchPosttype = "serie", .sorder = "1"});
        if (s == "animation")
            return query(QStringLiteral("انیمیشن ها"), {.sorder = "1", .advsgenre = QStringLiteral("انیمیشن")});
        if (s == "documentary")
            return query(QStringLiteral("مستند"), {.sorder = "1", .advsgenre = QStringLiteral("مستند")});
        if (s == "cast")
            return {QStringLiteral("CastsPage"), {}, std::nullopt};
        if (s == "suggested")
            return query(QStringLiteral("پیشنهادی"), {.sorder = "7", .suggestions = "1", .onlinePlay = "1"});
        if (s == "streams")
            return query(QStringLiteral("پخش آنلاین"), {.sorder = "1", .online = "1"});
        if (s == "dubbed")
            return query(QStringLiteral("دوبله"), {.searchPosttype = "movie", .sorder = "6", .dubbing = "yes"});
        if (s == "top250")
            return {QStringLiteral("BestListPage"), {{"action", "topmovies"}}, std::nullopt};
        if (s == "toptv")
            return {QStringLiteral("BestListPage"), {{"action", "topseries"}}, std::nullopt};
    }
    // No preset here, so run() leaves the global filters as the last search set them.
    return {QStringLiteral("QueryPage"), {{"title", name}}, std::nullopt};
}

CategoryAction genreActionFor(const QString &name, const QString &taxonomy)
{
    // Any taxonomy other than "seriegenre", an empty one included, counts as "movie".
    return {QStringLiteral("GenrePage"),
            {{"genreSlug", name}, {"genreCategory", taxonomy == QLatin1String("seriegenre") ? "serie" : "movie"}},
            std::nullopt};
}

CategoriesHooks &CategoriesHooks::installed()
{
    // One set shared by every menu state without hooks of its own; it is changed by assigning
    // through the returned reference.
    static CategoriesHooks h;
    return h;
}

CategoriesMenuState::CategoriesMenuState(QObject *parent) : QObject(parent) {}
CategoriesMenuState::CategoriesMenuState(CategoriesHooks hooks, QObject *parent) : QObject(parent), m_hooks(std::move(hooks)) {}

// Looked up at each use, so hooks installed after this object was built still take effect.
CategoriesHooks &CategoriesMenuState::hooks() { return m_hooks ? *m_hooks : CategoriesHooks::installed(); }

void CategoriesMenuState::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}

void CategoriesMenuState::selectKind(int index)
{
    // The three kinds are 0 to 2; any other index is ignored without a signal.
    if (index < 0 || index > 2 || index == m_selected)
        return;
    m_selected = index;
    emit selectedChanged();
}

void CategoriesMenuState::setPayload(const nlohmann::json &payload)
{
    m_payload = payload;
    m_state = Ready;
    emit payloadChanged();
}

void CategoriesMenuState::setPayloadText(const QString &json)
{
    // The last argument turns exceptions off: malformed text gives a discarded value, which
    // becomes the error state.
    auto parsed = nlohmann::json::parse(json.toStdString(), nullptr, false);
    if (parsed.is_discarded())
        setPayloadError();
    else
        setPayload(parsed);
}

void CategoriesMenuState::setPayloadLoading()
{
    // Only the state changes. The earlier payload stays, so the lists go on returning its rows,
    // and the same holds for setPayloadError.
    m_state = Loading;
    emit payloadChanged();
}

void CategoriesMenuState::setPayloadError()
{
    m_state = Error;
    emit payloadChanged();
}

QVariantList CategoriesMenuState::entries() const
{
    QVariantList out;
    if (!m_payload.is_object() || !m_payload.contains("parts") || !m_payload["parts"].is_array())
        return out;
    // Each part yields a row, even a malformed one, so a row's index is also its index in "parts";
    // tapEntry relies on this. A count of 12 shows as " (12)", an absent one as nothing.
    for (const auto &p : m_payload["parts"]) {
        const QString count = textOf(p, "count");
        out.push_back(QVariantMap{{"title", textOf(p, "name")},
                                  {"count", count},
                                  {"countText", count.isEmpty() ? QString() : QStringLiteral(" (") + count + ')'},
                                  {"slug", textOf(p, "slug")}});
    }
    return out;
}

QVariantList CategoriesMenuState::seriesGenres() const { return genresOf(m_payload, "series_genre"); }
QVariantList CategoriesMenuState::filmGenres() const { return genresOf(m_payload, "post_genre"); }

void CategoriesMenuState::tapEntry(int index)
{
    if (!m_payload.is_object() || !m_payload.contains("parts") || !m_payload["parts"].is_array() || index < 0 ||
        index >= int(m_payload["parts"].size()))
        return;
    const auto &p = m_payload["parts"][std::size_t(index)];
    // Only a text slug is used for the choice; a number counts as absent here, although entries()
    // shows it as text.
    std::optional<QString> slug;
    if (p.is_object() && p.contains("slug") && p["slug"].is_string())
        slug = QString::fromStdString(p["slug"].get<std::string>());
    run(categoryActionFor(slug, textOf(p, "name")));
}

void CategoriesMenuState::tapGenre(bool seriesList, int index)
{
    // Read from the same functions the properties use, so the index means the same row as on
    // screen.
    const QVariantList list = seriesList ? seriesGenres() : filmGenres();
    if (index < 0 || index >= list.size())
        return;
    const QVariantMap g = list[index].toMap();
    run(genreActionFor(g.value("name").toString(), g.value("taxonomy").toString()));
}

void CategoriesMenuState::run(const CategoryAction &action)
{
    // The reset comes before the preset, or it would wipe the new filters, and both come before
    // the push so that the page opens with them in place. Each hook is tested because calling an
    // empty std::function throws.
    auto &h = hooks();
    if (action.preset) {
        if (h.resetSearchGlobals)
            h.resetSearchGlobals();
        if (h.applyPreset)
            h.applyPreset(*action.preset);
    }
    setOpen(false);
    if (h.pushScreen)
        h.pushScreen(action.page, action.args);
}

} // namespace kivorel::shell
