#include "catalogue_module.h"

#include "search/inline_search_source.h"
#include "shell/search/inline_search.h"

namespace kivorel::catalogue {

void install()
{
    static InlineSearchSource source;
    shell::InlineSearchBackend::install(&source);
}

} // namespace kivorel::catalogue
