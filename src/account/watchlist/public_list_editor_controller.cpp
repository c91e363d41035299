/*
 * Edits the titles of one public list: hits of a delayed search are added to a selection, which is
 * then sent to the service as post ids. The selection lives in a shared notifier, oldest first,
 * and m_pane mirrors it reversed, so a change to one must reach the other. open() loads an
 * existing list before it is edited; without a list id nothing is loaded and the save creates a
 * list. After an accepted save the public lists are fetched again, even when the editor is gone by
 * then.
 */
#include "account/watchlist/public_list_editor_controller.h"

#include "account/watchlist/public_watchlist_controller.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/watchlist/public_watchlist_notifier.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <chrono>

namespace kivorel::account {

namespace {
// The key does not depend on the list, so editors share one notifier: load() invalidates it and
// the destructor empties it, or titles of one list would turn up in another.
const std::optional<QString> kEditorKey = std::nullopt;
// selection() returns a reference, so its answer without a notifier needs an object that outlives
// the call.
const std::vector<watchlist_items::Items> kNoSelection;
} // namespace

// The post id goes through postIdText() because add() compares it with the ids already selected
// and the save joins them as text.
watchlist_items::Items itemFromSearch(const search::Results &hit)
{
    watchlist_items::Items item;
    item.postID = search::postIdText(hit.postID);
    item.type = hit.type;
    item.percentLike = hit.percentLike;
    item.image = hit.image;
    item.rate = hit.rate;
    item.title = hit.title;
    item.dubbed = hit.dubbed;
    item.votes = hit.votes;
    item.release = hit.release;
    item.subtitle = hit.subtitle;
    return item;
}

// A title without an id still takes its place: "5", none and "9" give "5,,9". An empty selection
// gives an empty text.
QString joinedPostIds(const std::vector<watchlist_items::Items> &selection)
{
    QStringList ids;
    for (const auto &item : selection)
        ids << QString::fromStdString(item.postID.value_or(""));
    return ids.join(QLatin1Char(','));
}

PublicListEditorController::PublicListEditorController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()),
      m_debouncer(std::make_unique<Debouncer>(std::chrono::seconds(1)))
{
    attachEditor();
}

PublicListEditorController::~PublicListEditorController()
{
    m_debouncer.reset();
    // The next editor starts from its own load or from nothing.
    if (m_editor) {
        m_editor->selection().clear();
        m_editor->changed();
    }
    // The results are let go before their providers are invalidated, so this editor no longer
    // watches what it throws away.
    m_resultsWatch.release();
    m_results.reset();
    for (const QString &text : std::as_const(m_searchedTexts))
        m_container->invalidate(search::searchProvider(keyFor(text)));
}

void PublicListEditorController::setScheduler(Scheduler &scheduler)
{
    m_debouncer = std::make_unique<Debouncer>(std::chrono::seconds(1), scheduler);
}

// An empty id stands for a new list: open() then loads nothing and runSave() sends "add" instead
// of "setitems".
void PublicListEditorController::setListId(const QString &id)
{
    if (m_listId == id)
        return;
    m_listId = id;
    emit argumentsChanged();
}

void PublicListEditorController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit argumentsChanged();
}

void PublicListEditorController::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    emit argumentsChanged();
}

void PublicListEditorController::setSearchType(const QString &type)
{
    if (m_searchType == type)
        return;
    m_searchType = type;
    emit argumentsChanged();
}

const std::vector<watchlist_items::Items> &PublicListEditorController::selection() const
{
    return m_editor ? m_editor->state() : kNoSelection;
}

// Watches the shared notifier and refills the pane from it, both at once and on later changes. A
// selection of A, B, C is shown as C, B, A. The pane is cleared before each refill, or the titles
// would be listed twice.
void PublicListEditorController::attachEditor()
{
    m_editorWatch = m_container->watch(editPublicWatchListItemsProvider(kEditorKey), [this] {
        m_editor = m_editorWatch.state();
        // The pane shows the selection newest first.
        m_pane.clear();
        std::vector<watchlist_items::Items> reversed(selection().rbegin(), selection().rend());
        m_pane.append(std::move(reversed));
        emit changed();
    });
    m_editor = m_editorWatch.state();
    std::vector<watchlist_items::Items> reversed(selection().rbegin(), selection().rend());
    m_pane.clear();
    m_pane.append(std::move(reversed));
}

void PublicListEditorController::open()
{
    if (!m_listId.isEmpty())
        spawn(load(), QStringLiteral("public list editor load"));
}

QCoro::Task<void> PublicListEditorController::load()
{
    QPointer<PublicListEditorController> self(this);
    m_loading = true;
    m_loadFailed = false;
    emit changed();
    // The old notifier is released and invalidated before attachEditor() watches again, so the
    // titles are fetched into a fresh one.
    m_editorWatch.release();
    m_editor.reset();
    m_container->invalidate(editPublicWatchListItemsProvider(kEditorKey));
    attachEditor();
    // Held across the wait, as the editor may be destroyed or load again and drop its own pointer
    // meanwhile.
    auto editor = m_editor;
    co_await editor->fetchData(m_listId);
    if (!self)
        co_return;
    m_loadFailed = editor->loadFailed();
    m_loading = false;
    emit changed();
}

QAbstractItemModel *PublicListEditorController::results() const { return m_results ? &m_results->model() : nullptr; }

bool PublicListEditorController::resultsEmpty() const { return !m_results || m_results->state().empty(); }

QVariant PublicListEditorController::resultAt(int index) const
{
    if (!m_results || index < 0 || index >= int(m_results->model().rows().size()))
        return {};
    return QVariant::fromValue(m_results->model().rows()[std::size_t(index)]);
}

// The pane runs against the selection: with 12 titles, pane index 0 is selection index 11.
QVariant PublicListEditorController::paneItemAt(int index) const
{
    const auto &items = selection();
    if (index < 0 || index >= int(items.size()))
        return {};
    return QVariant::fromValue(items[items.size() - 1 - std::size_t(index)]);
}

// Moves the watch to the notifier of m_text, which must be set before the call. Each text has its
// own key, so going from "ma" to "mat" drops the hits of "ma" at once; an empty text leaves no
// results. The texts are remembered for the destructor to invalidate.
void PublicListEditorController::watchResults()
{
    m_resultsWatch.release();
    m_results.reset();
    if (!m_text.isEmpty()) {
        m_searchedTexts.insert(m_text);
        m_resultsWatch = m_container->watch(search::searchProvider(keyFor(m_text)), [this] {
            m_results = m_resultsWatch.state();
            emit searchChanged();
        });
        m_results = m_resultsWatch.state();
    }
    emit searchChanged();
}

void PublicListEditorController::setSearchText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    watchResults();
    if (text.isEmpty())
        return;
    QPointer<PublicListEditorController> self(this);
    m_debouncer->call([self, text] {
        if (self)
            spawn(self->search(text), QStringLiteral("public list editor search"));
    });
}

QCoro::Task<void> PublicListEditorController::search(QString text)
{
    // A text equal to the last one searched is not sent again: after "ma", typing "mat" and going
    // back before the delay ends leaves the hits of "ma" in use.
    if (m_lastSearched == text)
        co_return;
    QPointer<PublicListEditorController> self(this);
    m_lastSearched = text;
    m_searching = true;
    emit searchChanged();
    search::SearchQuery query;
    query.text = text.toStdString();
    query.searchPosttype = m_searchType.toStdString();
    query.page = 1;
    m_searchedTexts.insert(text);
    auto notifier = m_container->read(search::searchProvider(keyFor(text)));
    co_await notifier->fetchSearch(query);
    if (!self)
        co_return;
    m_searching = false;
    emit searchChanged();
}

void PublicListEditorController::add(int resultIndex)
{
    if (!m_results || !m_editor || resultIndex < 0 || resultIndex >= int(m_results->state().results().size()))
        return;
    auto item = itemFromSearch(m_results->state().results()[std::size_t(resultIndex)]);
    for (const auto &present : m_editor->state())
        if (present.postID == item.postID) {
            SnackMixin::instance().showError(duplicateText());
            return;
        }
    // The selection gets its copy first, since the next line moves the item away. New titles go
    // last here and first in the pane, which keeps the two orders mirrored without a refill.
    m_editor->selection().push_back(item);
    m_pane.insert(0, std::move(item));
    emit changed();
}

void PublicListEditorController::remove(int paneIndex)
{
    if (!m_editor || paneIndex < 0 || paneIndex >= int(m_editor->state().size()))
        return;
    auto &items = m_editor->selection();
    // Pane index 2 of 12 titles is selection index 12 - 1 - 2 = 9. The same title must leave both
    // sides, or later indexes would hit the wrong one.
    items.erase(items.begin() + qsizetype(items.size() - 1 - std::size_t(paneIndex)));
    m_pane.remove(paneIndex);
    emit changed();
}

// The checks run in order: a save under way or a list already created ends quietly, while a failed
// load or fewer than kMinimum titles shows an error. Nine titles are refused, ten are sent.
void PublicListEditorController::save()
{
    if (m_saving)
        return;
    if (m_loadFailed) {
        SnackMixin::instance().showError(serverErrorText());
        return;
    }
    if (m_created)
        return;
    if (count() < kMinimum) {
        SnackMixin::instance().showError(tooFewText());
        return;
    }
    spawn(runSave(), QStringLiteral("public list save"));
}

QCoro::Task<void> PublicListEditorController::runSave()
{
    QPointer<PublicListEditorController> self(this);
    // The container and the list id are copied because the work after the waits goes on without
    // the editor.
    auto *container = m_container;
    const bool creating = m_listId.isEmpty();
    const QString ids = joinedPostIds(selection());
    QList<std::pair<QString, QString>> query;
    if (creating)
        query = {{QStringLiteral("action"), QStringLiteral("add")},
                 {QStringLiteral("name_list"), m_title},
                 {QStringLiteral("list_content"), m_description},
                 {QStringLiteral("type_list"),
                  m_searchType == QLatin1String("movie") ? QStringLiteral("1") : QStringLiteral("2")},
                 {QStringLiteral("postIDs"), ids}};
    else
        query = {{QStringLiteral("action"), QStringLiteral("setitems")},
                 {QStringLiteral("postIDs"), ids},
                 {QStringLiteral("listID"), m_listId}};
    const QString listId = m_listId;
    m_saving = true;
    BusyOverlay::instance().show();
    std::optional<json::ApiAnswer> answer;
    try {
        auto request = apiGet(publicListActionPath(query));
        answer = co_await std::move(request);
    } catch (...) {
        // An exception counts as no reply and shares the handling below.
        answer.reset();
    }
    // Cleared before the answer is judged, so a refused save can be tried again.
    if (self)
        m_saving = false;
    // No reply (a refused or too long address among others): the selection stays.
    if (!answer) {
        if (self)
            SnackMixin::instance().showError(serverErrorText());
        co_return;
    }
    if (!answer->body.is_object()) {
        qDebug().noquote() << "Response " + QString::fromStdString(answer->body.dump());
        co_return;
    }
    const auto flag = answer->body.find("flag");
    // Only a boolean true is a success; a missing flag, the number 1 or the text "true" is
    // refused.
    if (flag == answer->body.end() || !flag->is_boolean() || !flag->get<bool>()) {
        if (self)
            SnackMixin::instance().showError(serverErrorText());
        co_return;
    }
    if (self && creating) {
        // Blocks a further save, which would send "add" again and ask for a second list.
        m_created = true;
        emit changed();
    }
    BusyOverlay::instance().show();
    // Only an existing list can have its items cached under this id; dropping them makes its items
    // page read the new titles.
    if (!creating)
        container->invalidate(watchListItemsProvider(listId));
    co_await reloadPublicLists(*container);
    if (self)
        SnackMixin::instance().showSuccess(QStringLiteral("با موفقیت ذخیره شد"));
}

} // namespace kivorel::account
