#pragma once

#include "core/util/debouncer.h"
#include "data/models/record_list_model.h"
#include "data/repositories/search/search_notifier.h"
#include "data/repositories/watchlist/watchlist_items_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kivorel::account {

// A title of the selection made from a search hit.
watchlist_items::Items itemFromSearch(const search::Results &hit);
// The selection's post ids joined with ",", oldest first.
QString joinedPostIds(const std::vector<watchlist_items::Items> &selection);

// The title editor of a public list: a search pane, the list pane (newest first) and the
// save. A new list is created with the dialog's texts; an existing one gets its titles set.
class PublicListEditorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString listId READ listId WRITE setListId NOTIFY argumentsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY argumentsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY argumentsChanged)
    Q_PROPERTY(QString searchType READ searchType WRITE setSearchType NOTIFY argumentsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(QAbstractItemModel *results READ results NOTIFY searchChanged)
    Q_PROPERTY(bool resultsEmpty READ resultsEmpty NOTIFY searchChanged)
    Q_PROPERTY(QAbstractItemModel *selection READ selectionModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
public:
    static QString duplicateText() { return QStringLiteral("فیلم یا سریال قبلا اضافه شده"); }
    static QString tooFewText() { return QStringLiteral("لیست باید حداقل شامل ۱۰ آیتم باشد"); }
    static QString serverErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }
    static constexpr int kMinimum = 10;

    explicit PublicListEditorController(QObject *parent = nullptr);
    ~PublicListEditorController() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }
    void setScheduler(Scheduler &scheduler);

    QString listId() const { return m_listId; }
    void setListId(const QString &id);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QString searchType() const { return m_searchType; }
    void setSearchType(const QString &type);
    QString searchText() const { return m_text; }
    void setSearchText(const QString &text);

    bool loading() const { return m_loading; }
    bool searching() const { return m_searching; }
    QAbstractItemModel *results() const;
    bool resultsEmpty() const;
    QAbstractItemModel *selectionModel() { return &m_pane; }
    int count() const { return int(selection().size()); }
    // Not after a failed load (titles would be lost) nor after the list was created.
    bool canSave() const { return !m_loadFailed && !m_created; }
    const std::vector<watchlist_items::Items> &selection() const;

    // After the first frame: an existing list's titles.
    Q_INVOKABLE void open();
    // A search hit's add button.
    Q_INVOKABLE void add(int resultIndex);
    // A list pane card's delete button (pane order, newest first).
    Q_INVOKABLE void remove(int paneIndex);
    // "ذخیره لیست".
    Q_INVOKABLE void save();
    Q_INVOKABLE QVariant resultAt(int index) const;
    Q_INVOKABLE QVariant paneItemAt(int index) const;

    QCoro::Task<void> load();
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> runSave();

signals:
    void argumentsChanged();
    void changed();
    void searchChanged();

private:
    void attachEditor();
    void watchResults();
    search::SearchKey keyFor(const QString &text) const { return {search::kPublicListOwner, text}; }

    state::ProviderContainer *m_container;
    std::unique_ptr<Debouncer> m_debouncer;
    QString m_listId;
    QString m_title;
    QString m_description;
    QString m_searchType = QStringLiteral("movie");
    QString m_text;
    std::optional<QString> m_lastSearched;
    QSet<QString> m_searchedTexts;
    bool m_loading = false;
    bool m_searching = false;
    bool m_loadFailed = false;
    bool m_created = false;
    bool m_saving = false;
    std::shared_ptr<EditPublicWatchlistItemsNotifier> m_editor;
    state::Watch<std::shared_ptr<EditPublicWatchlistItemsNotifier>> m_editorWatch;
    std::shared_ptr<search::SearchNotifier> m_results;
    state::Watch<std::shared_ptr<search::SearchNotifier>> m_resultsWatch;
    RecordListModel<watchlist_items::Items> m_pane;
};

} // namespace kivorel::account
