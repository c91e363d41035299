#include "account_module.h"

#include "pages/page_registry.h"

namespace kivorel::account {

void install()
{
    // Each account page registers its route here once it is built; until then the
    // shell's plain entry stands in.
}

} // namespace kivorel::account
