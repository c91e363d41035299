target_sources(kivorel_core PRIVATE util/debouncer.h util/formatting.h util/formatting.cpp util/spawn.h util/spawn.cpp
  util/bounded_json.h util/bounded_json.cpp)
