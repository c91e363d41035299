#pragma once

#include "core/util/debouncer.h"

#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kivorel::shell {

// Where the inline search gets its hits and how it reaches the rest of the shell.
// The catalogue installs the real one (over searchProvider and the screen stack);
// tests give a fake.
class InlineSearchBackend {
public:
    virtual ~InlineSearchBackend() = default;
    // Runs the fast search for text; ends when the request has ended.
    virtual QCoro::Task<void> search(QString text) = 0;
    // The hits held for text, as maps with "postID" (integer text), "type", "title", ...
    virtual QVariantList results(const QString &text) const = 0;
    // Drops the hits held for text.
    virtual void forget(const QString &text) = 0;
    // Calls onChange whenever the hits for text change, while the handle lives.
    virtual std::shared_ptr<void> watch(const QString &text, std::function<void()> onChange) = 0;

    // The shell's search-open flag.
    virtual bool isOpen() const = 0;
    virtual void setOpen(bool open) = 0;
    virtual std::shared_ptr<void> watchOpen(std::function<void()> onChange) = 0;
    // Sets the results paginator to page 1.
    virtual void resetCurrentPage() = 0;
    // Pushes the results page for text.
    virtual void openSearchPage(const QString &text, bool clear) = 0;
    // The advanced-filter dialog; true when the user applied the filters.
    virtual QCoro::Task<bool> showFilters() = 0;

    static InlineSearchBackend *installed();
    static void install(InlineSearchBackend *backend);
};

// The search pill of the top bar and its results panel: text field, "IMDB" chip,
// spinner, debounced fast search, up to three poster cards.
class InlineSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(bool imdbChip READ imdbChip NOTIFY textChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY resultsChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY resultsChanged)
public:
    static constexpr int kMaxCards = 3;
    static constexpr std::chrono::milliseconds kQuiet{1500};

    explicit InlineSearch(QObject *parent = nullptr);
    InlineSearch(InlineSearchBackend *backend, Scheduler &scheduler, QObject *parent = nullptr);
    ~InlineSearch() override;

    QString text() const { return m_text; }
    // Every change of the field.
    void setText(const QString &text);
    // The shell's search flag, which QML reads from the shell's controller.
    bool isOpen() const;
    bool searching() const { return m_inFlight > 0 && m_searching; }
    bool imdbChip() const;
    // The first hits, at most three; each map adds "film": type is exactly "Movies".
    QVariantList cards() const;
    bool panelVisible() const;
    // Requests of searches started; tests read it.
    int searchesStarted() const { return m_started; }

    Q_INVOKABLE void openSearch();
    // The close icon: drops this text's hits, forgets the last searched text, empties the field.
    Q_INVOKABLE void close();
    // A click on the dimmed area: closes, the text stays.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void showMore();
    Q_INVOKABLE void showFilters();

signals:
    void textChanged();
    void searchingChanged();
    void resultsChanged();

private:
    QCoro::Task<void> runSearch();
    QCoro::Task<void> runFilters();
    void rewatch();

    InlineSearchBackend *m_backend = nullptr;
    Debouncer m_debouncer;
    QString m_text;
    std::optional<QString> m_lastSearched;
    bool m_searching = false;
    int m_inFlight = 0;
    quint64 m_latest = 0;
    int m_started = 0;
    std::shared_ptr<void> m_resultsWatch;
    std::shared_ptr<void> m_openWatch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivorel::shell
