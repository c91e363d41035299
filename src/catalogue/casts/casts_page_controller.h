#pragma once

#include "core/state/provider.h"
#include "data/models/cast_item.h"
#include "data/repositories/actors/actors_notifiers.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace kivorel::catalogue {

// castsProvider: one directory list per (page instance, applied name), so opening a
// casts page never empties another one on the stack.
using CastsKey = std::tuple<QString, QString>;
inline const state::NotifierFamily<actors::CastListNotifier, CastsKey> castsProvider{
    {.name = "castsProvider"}, [](const CastsKey &) { return std::make_shared<actors::CastListNotifier>(); }};

const std::vector<CastItem> &castGenderOptions();
const std::vector<CastItem> &castProfessionOptions();
// The role an opened person gets: the chosen profession, else the person's taxonomy.
QString castRole(const QString &profession, const std::optional<std::string> &taxonomy);

// The people directory: 18 a page, filtered by name, gender and profession.
class CastsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int genderIndex READ genderIndex NOTIFY filtersChanged)
    Q_PROPERTY(int professionIndex READ professionIndex NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList genderLabels READ genderLabels CONSTANT)
    Q_PROPERTY(QVariantList professionLabels READ professionLabels CONSTANT)
public:
    explicit CastsPageController(QObject *parent = nullptr);
    ~CastsPageController() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    bool loading() const { return m_loading; }
    bool empty() const;
    QAbstractItemModel *results() const;
    int totalPages() const;
    int genderIndex() const { return m_genderIndex; }
    int professionIndex() const { return m_professionIndex; }
    QVariantList genderLabels() const;
    QVariantList professionLabels() const;
    QString name() const { return m_name; }

    Q_INVOKABLE void open();
    // The one load routine: from page 1 when asked, else at the paginator's page.
    Q_INVOKABLE void loadInitial(bool firstPage);
    QCoro::Task<void> load(bool firstPage);
    Q_INVOKABLE void pickGender(int index);
    Q_INVOKABLE void pickProfession(int index);
    // Enter in the name field or its button: the typed name applies, then page 1.
    Q_INVOKABLE void applyName(const QString &typed);
    // "حذف تمام فیلتر ها": the three filters back to "همه" and no name.
    Q_INVOKABLE void removeAllFilters();
    // A person's photo or "مشاهده آثار": the actor page for that person.
    Q_INVOKABLE void openPerson(int index);
    Q_INVOKABLE QVariant itemAt(int index) const;
    // True the first time only: the entrance plays once per page, not after each load.
    Q_INVOKABLE bool startEntrance() { return !std::exchange(m_entranceStarted, true); }

signals:
    void changed();
    void resultsChanged();
    void filtersChanged();
    void scrollToTop();

private:
    CastsKey key() const;
    void attach();

    state::ProviderContainer *m_container;
    quint64 m_serial;
    QString m_name;
    int m_genderIndex = 0;
    int m_professionIndex = 0;
    bool m_opened = false;
    bool m_loading = false;
    bool m_entranceStarted = false;
    quint64 m_loadTicket = 0;
    std::vector<CastsKey> m_keys; // every member this page made
    std::shared_ptr<actors::CastListNotifier> m_notifier;
    state::Watch<std::shared_ptr<actors::CastListNotifier>> m_watch;
};

} // namespace kivorel::catalogue
