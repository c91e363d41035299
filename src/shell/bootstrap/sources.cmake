# Discovery of the service address: installation settings, configuration request, archive.
target_sources(kivorel_shell PRIVATE
  bootstrap/bootstrap_error.h
  bootstrap/bootstrap_http.h bootstrap/bootstrap_http.cpp
  bootstrap/installation_settings.h bootstrap/installation_settings.cpp
  bootstrap/kivorel_config_model.h bootstrap/kivorel_config_model.cpp
  bootstrap/api_route_helper.h bootstrap/api_route_helper.cpp
  bootstrap/splash_services.h bootstrap/splash_services.cpp
  bootstrap/zip_library.h bootstrap/zip_library.cpp)
