target_sources(kivorel_data PRIVATE
  models/kivorel_actors_model.h models/kivorel_actors_model.cpp
  repositories/actors/actors_fetch.h repositories/actors/actors_fetch.cpp
  repositories/actors/actors_notifiers.h repositories/actors/actors_notifiers.cpp)
