#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace kivorel::shell {

// A search preset of a menu entry; empty fields are not set.
struct CategoryPreset {
    QString searchPosttype, sorder, advsgenre, suggestions, onlinePlay, online, dubbing;
    friend bool operator==(const CategoryPreset &, const CategoryPreset &) = default;
};

// What a menu entry does: the page to push, its arguments, and the preset to load
// into the global search filters first (none: the filters stay as they are).
struct CategoryAction {
    QString page; // "QueryPage", "CastsPage", "BestListPage", "GenrePage"
    QVariantMap args;
    std::optional<CategoryPreset> preset;
};

// The entry's action by its slug; an unknown or absent slug opens the query page
// titled with the entry's name.
CategoryAction categoryActionFor(const std::optional<QString> &slug, const QString &name);
// A genre tile opens the genre page, its category from the genre's own taxonomy.
CategoryAction genreActionFor(const QString &name, const QString &taxonomy);

// How the menu reaches the rest of the application; wired by the shell.
struct CategoriesHooks {
    std::function<void()> resetSearchGlobals;
    std::function<void(const CategoryPreset &)> applyPreset;
    std::function<void(const QString &page, const QVariantMap &args)> pushScreen; // without clearing
    static CategoriesHooks &installed();
};

// The categories panel of the shell: the three kinds, the entries of the home
// payload's "parts", and its two genre lists.
class CategoriesMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(int selectedCategoryIndex READ selectedCategoryIndex WRITE selectKind NOTIFY selectedChanged)
    Q_PROPERTY(int payloadState READ payloadState NOTIFY payloadChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY payloadChanged)
    Q_PROPERTY(QVariantList seriesGenres READ seriesGenres NOTIFY payloadChanged)
    Q_PROPERTY(QVariantList filmGenres READ filmGenres NOTIFY payloadChanged)
public:
    enum PayloadState { Loading, Error, Ready };
    Q_ENUM(PayloadState)

    explicit CategoriesMenuState(QObject *parent = nullptr);
    CategoriesMenuState(CategoriesHooks hooks, QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    int selectedCategoryIndex() const { return m_selected; }
    void selectKind(int index);
    int payloadState() const { return m_state; }

    // The home payload (its "parts", "series_genre", "post_genre"), or its loading / error.
    void setPayload(const nlohmann::json &payload);
    Q_INVOKABLE void setPayloadText(const QString &json);
    void setPayloadLoading();
    void setPayloadError();

    // {title, count, countText, slug}
    QVariantList entries() const;
    // {name, count, countText, taxonomy}
    QVariantList seriesGenres() const;
    QVariantList filmGenres() const;

    Q_INVOKABLE void toggle() { setOpen(!m_open); }
    Q_INVOKABLE void tapEntry(int index);
    Q_INVOKABLE void tapGenre(bool seriesList, int index);

signals:
    void openChanged();
    void selectedChanged();
    void payloadChanged();

private:
    void run(const CategoryAction &action);
    CategoriesHooks &hooks();

    std::optional<CategoriesHooks> m_hooks;
    bool m_open = false;
    int m_selected = 0;
    PayloadState m_state = Loading;
    nlohmann::json m_payload;
};

} // namespace kivorel::shell
