target_sources(kivorel_core PRIVATE
  net/api_exceptions.h net/api_exceptions.cpp
  net/api_diagnostics.h net/api_diagnostics.cpp
  net/api_base_core.h net/api_base_core.cpp)
target_link_libraries(kivorel_core PUBLIC Qt6::Network nlohmann_json::nlohmann_json)
