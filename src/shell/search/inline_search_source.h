#pragma once

#include "data/repositories/search/search_notifier.h"
#include "shell/search/inline_search.h"

#include <functional>

namespace kivorel::catalogue {

// The shell's inline search over searchProvider, keyed by ("inline", text) so that
// a page holding the same text keeps its own list.
class InlineSearchSource final : public shell::InlineSearchBackend {
public:
    QCoro::Task<void> search(QString text) override;
    QVariantList results(const QString &text) const override;
    void forget(const QString &text) override;
    std::shared_ptr<void> watch(const QString &text, std::function<void()> onChange) override;

    // The open flag is the shell's showSearchWidgetProvider.
    bool isOpen() const override;
    void setOpen(bool open) override;
    std::shared_ptr<void> watchOpen(std::function<void()> onChange) override;
    void resetCurrentPage() override;
    void openSearchPage(const QString &text, bool clear) override;
    QCoro::Task<bool> showFilters() override;

    // The paginator, the search page and the filter dialog of the catalogue, wired
    // by the shell at install; unset they do nothing.
    std::function<void()> onResetCurrentPage;
    std::function<void(const QString &, bool)> onOpenSearchPage;
    std::function<QCoro::Task<bool>()> onShowFilters;
};

} // namespace kivorel::catalogue
