target_sources(kivorel_core PRIVATE
  storage/local_storage_core.h storage/local_storage_core.cpp
  storage/preferences_file.h storage/session_vault.h storage/session_vault.cpp
  storage/jwt_local_storage.h storage/jwt_local_storage.cpp
  storage/jwt_token_helper.h storage/jwt_token_helper.cpp)
