# The page registry every page library fills at install.
target_sources(kivorel_core PRIVATE pages/page_registry.h pages/page_registry.cpp)
