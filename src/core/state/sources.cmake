target_sources(kivorel_core PRIVATE
  state/async_value.h
  state/state_notifier.h
  state/provider.h state/provider.cpp
  state/provider_container.h state/provider_container.cpp
  state/provider_registry.h
  state/clear_everything.h state/clear_everything.cpp
  state/screens.h state/screens.cpp
  state/shell_downloads.h state/shell_downloads.cpp)
