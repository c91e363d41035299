/*
 * Backs the inline search with the application's state providers. search() fetches through the
 * notifier keyed by kInlineSearchOwner and the text; results(), forget() and watch() build the
 * same key and so meet the same entry. The open flag lives in a provider of its own, while paging,
 * the results page and the filter dialog go out through callbacks.
 */
#include "shell/search/inline_search_source.h"

#include "shell/landing/shell_flags.h"

namespace kivorel::catalogue {

using search::kInlineSearchOwner;
using search::searchProvider;

QCoro::Task<void> InlineSearchSource::search(QString text)
{
    search::SearchQuery q;
    q.text = text.toStdString();
    q.page = 1;
    q.minadvsimdbrate = "0";
    q.maxadvsimdbrate = "10";
    const auto defaults = search::searchDefaults();
    q.yearsofmin = defaults.yearsofmin;
    q.yearsofmax = defaults.yearsofmax;
    auto notifier = state::ProviderContainer::instance().read(searchProvider({kInlineSearchOwner, text}));
    co_await notifier->fetchSearch(std::move(q));
}

QVariantList InlineSearchSource::results(const QString &text) const
{
    auto notifier = state::ProviderContainer::instance().read(searchProvider({kInlineSearchOwner, text}));
    // A state without "results" gives an empty list, which keeps the panel hidden.
    return notifier->state().toVariant().value(QStringLiteral("results")).toList();
}

void InlineSearchSource::forget(const QString &text)
{
    state::ProviderContainer::instance().invalidate(searchProvider({kInlineSearchOwner, text}));
}

std::shared_ptr<void> InlineSearchSource::watch(const QString &text, std::function<void()> onChange)
{
    using W = decltype(state::ProviderContainer::instance().watch(searchProvider({kInlineSearchOwner, text})));
    // The typed watch moves to the heap behind a void pointer; shared_ptr remembers the real type,
    // so dropping the last handle still destroys the watch properly.
    return std::make_shared<W>(
        state::ProviderContainer::instance().watch(searchProvider({kInlineSearchOwner, text}), std::move(onChange)));
}

bool InlineSearchSource::isOpen() const
{
    return state::ProviderContainer::instance().read(showSearchWidgetProvider)->state();
}

void InlineSearchSource::setOpen(bool open)
{
    state::ProviderContainer::instance().read(showSearchWidgetProvider)->set(open);
}

std::shared_ptr<void> InlineSearchSource::watchOpen(std::function<void()> onChange)
{
    auto &c = state::ProviderContainer::instance();
    return std::make_shared<decltype(c.watch(showSearchWidgetProvider))>(
        c.watch(showSearchWidgetProvider, std::move(onChange)));
}

void InlineSearchSource::resetCurrentPage()
{
    if (onResetCurrentPage)
        onResetCurrentPage();
}

void InlineSearchSource::openSearchPage(const QString &text, bool clear)
{
    if (onOpenSearchPage)
        onOpenSearchPage(text, clear);
}

QCoro::Task<bool> InlineSearchSource::showFilters()
{
    if (!onShowFilters)
        co_return false;
    // The copy lives in the coroutine frame, so the callable outlasts the dialog's wait even if
    // onShowFilters is reassigned.
    auto fn = onShowFilters;
    co_return co_await fn();
}

} // namespace kivorel::catalogue
