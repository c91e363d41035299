/*
 * Serves the advanced filter dialog from the global filters: getters read them afresh, and
 * accepted edits write them at once and then emit changed(), so the object itself holds just the
 * pick sheet and whether an answer was given. showDialogCentered() builds the QML dialog, opens it
 * and suspends until the state object emits finished() or the dialog is destroyed. A pick sheet
 * runs from openSheet() through filterSheet() to pickSheet() or closeSheet(). Its options may
 * arrive after a wait, so a request counter decides whether a late reply may still open it.
 */
#include "catalogue/search/search_options.h"

#include "catalogue/search/search_filters.h"
#include "core/platform/window_manager.h"
#include "core/util/spawn.h"
#include "data/models/genre_labels.h"
#include "data/models/search_globals.h"
#include "data/repositories/search/search_options_provider.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <qcoro/qcorofuture.h>

#include <memory>

namespace kivorel::catalogue {

namespace {

// Tries the closest window first. An item not yet placed in a window falls through to the main
// window, as does a null context, since qobject_cast gives null for null; the focused window is
// the last resort and may itself be null.
QQuickWindow *windowOf(QObject *context)
{
    if (auto *item = qobject_cast<QQuickItem *>(context); item && item->window())
        return item->window();
    if (auto *window = qobject_cast<QQuickWindow *>(context))
        return window;
    if (auto *window = qobject_cast<QQuickWindow *>(WindowManager::instance().window()))
        return window;
    return qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
}

// The window must not be null here. A context made in C++ has no QML engine of its own, so the
// search goes on to the view, the window and then the first top-level item that has one.
QQmlEngine *engineOf(QObject *context, QQuickWindow *window)
{
    if (QQmlEngine *e = context ? qmlEngine(context) : nullptr)
        return e;
    if (auto *view = qobject_cast<QQuickView *>(window))
        return view->engine();
    if (QQmlEngine *e = qmlEngine(window))
        return e;
    for (QQuickItem *child : window->contentItem()->childItems())
        if (QQmlEngine *e = qmlEngine(child))
            return e;
    return nullptr;
}

QString shown(const std::optional<QString> &v) { return v.value_or(QString()); }

} // namespace

SearchOptions::SearchOptions(QObject *parent) : QObject(parent), m_container(&state::ProviderContainer::instance()) { }

SearchOptions::~SearchOptions()
{
    // A dialog torn down with its window still answers its opener.
    finish(false);
}

QUrl SearchOptions::dialogUrl()
{
    return QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/search/qml/SearchOptionsDialog.qml"));
}

QCoro::Task<bool> SearchOptions::showDialogCentered(QObject *context)
{
    QQuickWindow *window = windowOf(context);
    QQmlEngine *engine = window ? engineOf(context, window) : nullptr;
    if (!engine)
        co_return false;
    QQmlComponent component(engine, dialogUrl());
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!made) {
        qWarning().noquote() << component.errorString();
        co_return false;
    }
    // Ownership by the content item ties the dialog to its window: closing the window destroys the
    // dialog, which fires the destroyed connection below and ends the wait.
    made->setParent(window->contentItem());
    QPointer<QObject> dialog(made);
    QPointer<SearchOptions> options = made->property("options").value<SearchOptions *>();
    if (!options) {
        delete made;
        co_return false;
    }
    QMetaObject::invokeMethod(made, "open");
    // The answer is taken as it is given, also from a dialog torn down with its window:
    // waiting on the signal itself, a queued call to the dying state would be dropped
    // and this coroutine would wait for ever.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // Both connections may fire, and the first answer wins. After finished(true), the later
    // destruction calls answer(false), which finds the future finished and returns, so true
    // stands. Each connection holds its own reference to the promise.
    const auto answer = [promise](bool applied) {
        if (promise->future().isFinished())
            return;
        promise->addResult(applied);
        promise->finish();
    };
    QObject::connect(options.data(), &SearchOptions::finished, answer);
    QObject::connect(made, &QObject::destroyed, [answer] { answer(false); });
    const QFuture<bool> future = promise->future();
    const bool applied = co_await future;
    // The pointer is null when the dialog died with its window. Otherwise deletion waits for the
    // event loop, because the dialog's own code may still be on the stack.
    if (dialog)
        dialog->deleteLater();
    co_return applied;
}

int SearchOptions::typeIndex() const
{
    if (!globalSearchPosttype || *globalSearchPosttype == QLatin1String("all"))
        return 0;
    if (*globalSearchPosttype == QLatin1String("movie"))
        return 1;
    if (*globalSearchPosttype == QLatin1String("serie"))
        return 2;
    return -1;
}

QString SearchOptions::minRate() const { return shown(globalMinadvsimdbrate); }
QString SearchOptions::country() const { return shown(globalAdvscountry); }
QString SearchOptions::language() const { return shown(globalSearchLanguage); }
QString SearchOptions::genre() const { return genreLabel(shown(globalAdvsgenre)); }
QString SearchOptions::orderLabel() const
{
    // A missing order counts as "0", so the view shows that order's label and not an empty text.
    return _updatePostOrderLabel(globalSearchOrder.value_or(QStringLiteral("0")));
}
QString SearchOptions::yearMin() const { return shown(globalYearsofmin()); }
QString SearchOptions::yearMax() const { return shown(globalYearsofmax()); }
bool SearchOptions::online() const { return switchOn(globalOnline); }
bool SearchOptions::dubbing() const { return switchOn(globalDubbing); }
bool SearchOptions::subtitle() const { return switchOn(globalSubtitle); }
bool SearchOptions::fourK() const { return switchOn(globalFourK); }
bool SearchOptions::threeD() const { return switchOn(globalThreeD); }

// Index 0 writes the word "all" and not an empty filter; typeIndex() maps both back to 0.
void SearchOptions::pickType(int index)
{
    static const char *const types[] = {"all", "movie", "serie"};
    if (index < 0 || index > 2)
        return;
    _updateValue(QStringLiteral("searchPosttype"), QString::fromLatin1(types[index]));
    emit changed();
}

void SearchOptions::toggle(const QString &key)
{
    const std::pair<const char *, std::optional<QString> *> switches[] = {{"online", &globalOnline},
                                                                          {"dubbing", &globalDubbing},
                                                                          {"subtitle", &globalSubtitle},
                                                                          {"FourK", &globalFourK},
                                                                          {"ThreeD", &globalThreeD}};
    // An unknown key matches no row, so nothing is written and no signal goes out.
    for (const auto &[name, global] : switches) {
        if (key == QLatin1String(name)) {
            // Anything but "yes" counts as off, so a filter that is missing or holds "no" first
            // becomes "yes", and the next toggle makes it the empty text.
            _updateValue(key, switchOn(*global) ? QString() : QStringLiteral("yes"));
            emit changed();
            return;
        }
    }
}

// A refused text changes nothing and emits nothing: after "1999", the text "19995" returns false
// and the global still holds "1999".
bool SearchOptions::setYearMin(const QString &text)
{
    if (!acceptableYear(text))
        return false;
    globalYearsofmin() = text;
    emit changed();
    return true;
}

bool SearchOptions::setYearMax(const QString &text)
{
    if (!acceptableYear(text))
        return false;
    globalYearsofmax() = text;
    emit changed();
    return true;
}

// Filtered anew on each read; the index given to pickSheet() counts in this list, not in the full
// one.
QVariantList SearchOptions::sheetItems() const { return toQml(filterOptions(m_sheetOptions, m_sheetFilter)); }

void SearchOptions::openSheet(const QString &key) { spawn(runOpenSheet(key), QStringLiteral("search options sheet")); }

QCoro::Task<void> SearchOptions::runOpenSheet(QString key)
{
    // The dialog can be destroyed during the wait below, so the members are reached through this
    // guard afterwards.
    QPointer<SearchOptions> self(this);
    const quint64 request = ++m_sheetRequest;
    std::optional<std::vector<CastItem>> options;
    // This list is local, so this branch never waits; the others need the options record.
    if (key == QLatin1String("minadvsimdbrate")) {
        options = imdbMinimumOptions();
    } else {
        try {
            auto pending = search::searchOptions(*m_container);
            const auto record = co_await std::move(pending);
            options = sheetOptions(record, key);
        } catch (const std::exception &e) {
            qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
        }
    }
    // The guard comes first because the later tests read members. If a country sheet is request 1
    // and a genre sheet is then asked for as request 2, the country reply finds 1 against 2 and is
    // dropped. A failed fetch leaves no options, and the sheet stays as it was.
    if (!self || request != m_sheetRequest || m_finished || !options)
        co_return;
    m_sheetKey = key;
    m_sheetOptions = std::move(*options);
    m_sheetFilter.clear();
    m_sheetOpen = true;
    emit sheetChanged();
}

void SearchOptions::filterSheet(const QString &typed)
{
    m_sheetFilter = typed;
    emit sheetChanged();
}

void SearchOptions::pickSheet(int index)
{
    // Repeats the filter of sheetItems() to turn the shown row back into an option: with A, B, C
    // narrowed to B, C, index 0 is B. The result is a local copy, so the reference taken from it
    // below outlives closeSheet().
    const auto kept = filterOptions(m_sheetOptions, m_sheetFilter);
    if (!m_sheetOpen || index < 0 || index >= int(kept.size()))
        return;
    const QString &value = kept[std::size_t(index)].value;
    // The filter stores the value alone, so its label is remembered before the write for genre()
    // to look up.
    if (m_sheetKey == QLatin1String("advsgenre"))
        rememberGenreLabel(value, kept[std::size_t(index)].label);
    // A null value clears the filter, while an empty but non-null one is stored as text.
    _updateValue(m_sheetKey, value.isNull() ? std::nullopt : std::optional<QString>(value));
    // A minimum also resets the upper bound, so picking "7" asks for 7 to 10.
    if (m_sheetKey == QLatin1String("minadvsimdbrate"))
        globalMaxadvsimdbrate = QStringLiteral("10");
    closeSheet();
    emit changed();
}

void SearchOptions::closeSheet()
{
    // Counted up even when no sheet is open, since one may still be loading; otherwise its reply
    // would open a sheet the user had already dismissed.
    ++m_sheetRequest;
    if (!m_sheetOpen)
        return;
    m_sheetOpen = false;
    emit sheetChanged();
}

void SearchOptions::finish(bool applied)
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls finish() again, or the destructor later, gives
    // no second answer.
    m_finished = true;
    emit finished(applied);
}

} // namespace kivorel::catalogue
