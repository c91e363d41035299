#pragma once

#include "core/state/async_value.h"
#include "core/state/provider.h"
#include "data/models/kivorel_splash_model.h"
#include "data/models/queries_model.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace kivorel::shell {

// What a menu entry opens: the page by its route name, its arguments, and the
// preset loaded into the global search filters first (none: the filters stay as they are).
struct CategoryAction {
    QString routeName;
    QVariantMap args;
    std::optional<QueriesModel> preset;
};

// The entry's action by its slug; an unknown, empty or absent slug opens the query
// page titled with the entry's name.
CategoryAction categoryActionFor(const std::optional<std::string> &slug, const QString &name);
// A genre tile opens the genre page, its category from the genre's own taxonomy.
CategoryAction genreActionFor(const QString &name, const QString &taxonomy);

// The shell's categories panel, filled from the home payload the splash screen
// already loaded. The shell's controller opens and closes it (its showCategories);
// a tapped entry closes it. One lives per shell, so the chosen kind survives
// closing and reopening the panel.
class CategoriesMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedCategoryIndex READ selectedCategoryIndex WRITE selectKind NOTIFY selectedChanged)
    Q_PROPERTY(int payloadState READ payloadState NOTIFY payloadChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY payloadChanged)
    Q_PROPERTY(QVariantList seriesGenres READ seriesGenres NOTIFY payloadChanged)
    Q_PROPERTY(QVariantList filmGenres READ filmGenres NOTIFY payloadChanged)
public:
    enum PayloadState { Loading, Error, Ready };
    Q_ENUM(PayloadState)

    explicit CategoriesMenuState(QObject *parent = nullptr);
    ~CategoriesMenuState() override;

    int selectedCategoryIndex() const { return m_selected; }
    // 0 lists, 1 series genres, 2 film genres; other values are ignored.
    void selectKind(int index);
    int payloadState() const;

    // One map per payload "parts" entry, in order: {title, count, countText}.
    QVariantList entries() const;
    // One map per genre, in order: {name, count, countText, taxonomy}.
    QVariantList seriesGenres() const;
    QVariantList filmGenres() const;

    Q_INVOKABLE void tapEntry(int index);
    Q_INVOKABLE void tapGenre(bool seriesList, int index);

signals:
    void selectedChanged();
    void payloadChanged();

private:
    const KivorelSplashModel *payload() const;
    void run(const CategoryAction &action);

    state::Watch<state::AsyncValue<KivorelSplashModel>> m_payload;
    int m_selected = 0;
};

} // namespace kivorel::shell
