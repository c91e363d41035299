target_sources(kivorel_data PRIVATE
  models/kivorel_charts_model.h models/kivorel_charts_model.cpp
  repositories/charts/charts_fetch.h repositories/charts/charts_fetch.cpp)
