target_sources(kivorel_core PRIVATE
  net/api_exceptions.h net/api_exceptions.cpp
  net/api_diagnostics.h net/api_diagnostics.cpp
  net/api_base_core.h net/api_base_core.cpp)
