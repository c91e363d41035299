#include "account_module.h"

#include "pages/page_registry.h"

namespace kivorel::account {

void install()
{
    auto &r = pages::PageRegistry::instance();
    r.add({.route = QStringLiteral("SignInUpPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/signin/qml/SignInUpPage.qml")),
           .takesMap = false,
           .args = {},
           .needsSession = false,
           .screenOnly = true});
}

} // namespace kivorel::account
