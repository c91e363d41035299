# Discovery of the service address: installation settings, configuration request, archive.
target_sources(kivorel_core PRIVATE
  bootstrap/bootstrap_error.h
  bootstrap/bootstrap_http.h bootstrap/bootstrap_http.cpp
  bootstrap/installation_settings.h bootstrap/installation_settings.cpp
  bootstrap/kivorel_config_model.h bootstrap/kivorel_config_model.cpp
  bootstrap/api_route_helper.h bootstrap/api_route_helper.cpp
  bootstrap/splash_services.h bootstrap/splash_services.cpp)
target_link_libraries(kivorel_core PUBLIC Qt6::Network QCoro6::Network PkgConfig::LIBZIP nlohmann_json::nlohmann_json)
# The configuration record is read with the data layer's strict reader.
target_link_libraries(kivorel_core PUBLIC kivorel_data)
