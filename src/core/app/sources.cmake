target_sources(kivorel_core PRIVATE
  app/error_hooks.h app/error_hooks.cpp app/throw_hook.cpp
  app/kivorel_application.h app/kivorel_application.cpp
  app/velmorin_app.h app/velmorin_app.cpp
  app/process_end.h app/process_end.cpp)
# The throw hook declares the runtime's own __cxa_throw: it must see no other header.
set_source_files_properties(app/throw_hook.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
