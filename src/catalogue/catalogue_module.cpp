#include "catalogue_module.h"

#include "cards/poster_item.h"
#include "search/inline_search_source.h"
#include "shell/shell_flags.h"
#include "state/screens.h"
#include "storage/jwt_token_helper.h"
#include "shell/search/inline_search.h"

namespace kivorel::catalogue {

void install()
{
    static InlineSearchSource source;
    shell::InlineSearchBackend::install(&source);

    // A poster card opens the title page on the shell's screen stack.
    auto &cards = CatalogueNavigator::instance();
    cards.setSearchOpen = [](bool open) {
        state::ProviderContainer::instance().read(showSearchWidgetProvider)->set(open);
    };
    cards.signedIn = [] { return JwtTokenHelper().existJwtToken(); };
    QObject::connect(&cards, &CatalogueNavigator::openDetails, [](const QString &postID, bool signedIn) {
        state::ProviderContainer::instance().read(screensProvider)->addScreen(
            ScreenSpec::page(QStringLiteral("qrc:/Kivorel/Details/details/qml/DetailsPage.qml"),
                             QStringLiteral("/detail"),
                             {{QStringLiteral("postID"), postID}, {QStringLiteral("isLoggedIn"), signedIn}}),
            false);
    });
}

} // namespace kivorel::catalogue
