target_sources(kivorel_data PRIVATE
  models/download_link_fields.h
  models/kivorel_detail_model.h models/kivorel_detail_model.cpp
  models/kivorel_detail_view.h models/kivorel_detail_view.cpp
  models/online_play_model.h models/online_play_model.cpp
  models/kivorel_dllinks_model.h models/kivorel_dllinks_model.cpp
  models/kivorel_comments_model.h models/kivorel_comments_model.cpp
  models/kivorel_faq_model.h models/kivorel_faq_model.cpp
  models/kivorel_plans_model.h models/kivorel_plans_model.cpp
  models/kivorel_discount_response_model.h models/kivorel_discount_response_model.cpp
  models/kivorel_transactions_model.h models/kivorel_transactions_model.cpp
  models/kivorel_user_model.h models/kivorel_user_model.cpp
  models/kivorel_user_detail_model.h models/kivorel_user_detail_model.cpp)
target_sources(kivorel_data PRIVATE
  models/kivorel_search_response_model.h models/kivorel_search_response_model.cpp)
