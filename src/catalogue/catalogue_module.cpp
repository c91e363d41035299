#include "catalogue_module.h"

namespace kivorel::catalogue {

void install()
{
    // No catalogue page is built yet: the shell's stand-ins show their routes.
}

} // namespace kivorel::catalogue
