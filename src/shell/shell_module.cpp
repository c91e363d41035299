/*
 * Wires the shell together at start-up. registerPages fills the page registry; install runs it
 * first, then gives the inline search its backend and connects poster cards to the screen stack.
 * The callbacks set here capture nothing and look up what they need when they are called.
 */
#include "shell/shell_module.h"

#include "account/account_module.h"
#include "catalogue/catalogue_module.h"
#include "catalogue/search/paginator.h"
#include "catalogue/search/search_options.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "data/cards/poster_item.h"
#include "details/details_module.h"
#include "playback/playback_module.h"
#include "shell/landing/shell_flags.h"
#include "shell/routes/navigator.h"
#include "shell/routes/route_table.h"
#include "shell/search/inline_search.h"
#include "shell/search/inline_search_source.h"

namespace kivorel::shell {

void registerPages()
{
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a nested call, for instance through generateRoute, returns at
    // once.
    done = true;
    routes::registerTable();
    playback::install();
    catalogue::install();
    details::install();
    account::install();
}

void install()
{
    registerPages();
    // Separate from the flag in registerPages, because generateRoute may have registered the pages
    // before install runs. Without it a second install would connect openDetails twice and one
    // click would add two screens.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Pages push named routes through the registry's face, which the navigator answers.
    Navigator::instance();

    // Static because only its address is installed, and each InlineSearch copies that pointer when
    // it is built. One built before install has run keeps a null backend.
    static catalogue::InlineSearchSource source;
    source.onResetCurrentPage = [] {
        state::ProviderContainer::instance().read(catalogue::currentPageProvider)->set(1);
    };
    source.onOpenSearchPage = [](const QString &text, bool clear) {
        state::ProviderContainer::instance()
            .read(screensProvider)
            ->addScreen(ScreenSpec::route(QStringLiteral("SearchPage"), {{QStringLiteral("text"), text}}), clear);
    };
    source.onShowFilters = []() -> QCoro::Task<bool> {
        co_return co_await catalogue::SearchOptions::showDialogCentered(nullptr);
    };
    InlineSearchBackend::install(&source);

    // A poster card opens the title page on the shell's screen stack.
    auto &cards = CardNavigator::instance();
    cards.setSearchOpen = [](bool open) {
        state::ProviderContainer::instance().read(showSearchWidgetProvider)->set(open);
    };
    cards.signedIn = [] { return JwtTokenHelper().existJwtToken(); };
    QObject::connect(&cards, &CardNavigator::openDetails, [](const QString &postID, bool signedIn) {
        state::ProviderContainer::instance()
            .read(screensProvider)
            ->addScreen(ScreenSpec::route(QStringLiteral("/detail"), {{QStringLiteral("postID"), postID},
                                                                      {QStringLiteral("isLoggedIn"), signedIn}}),
                        false);
    });
}

} // namespace kivorel::shell
