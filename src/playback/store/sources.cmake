target_sources(kivorel_playback PRIVATE
  store/download_task_model.h
  store/download_task_model_adapter.h store/download_task_model_adapter.cpp
  store/task_codec.h store/task_codec.cpp
  store/completion.h
  store/task_store.h store/task_store.cpp
  store/store_worker.h store/store_worker.cpp
  store/database_helper.h store/database_helper.cpp)
