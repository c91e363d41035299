target_sources(kivorel_data PRIVATE
  models/cast_item.h
  models/kivorel_search_data_model.h models/kivorel_search_data_model.cpp
  repositories/search/search_options_provider.h repositories/search/search_options_provider.cpp)
