target_sources(kivorel_data PRIVATE
  models/download_link_fields.h
  models/record_list_model.h models/record_list_model.cpp models/record_list_assign.h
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
target_sources(kivorel_data PRIVATE
  models/kivorel_splash_model.h models/kivorel_splash_model.cpp
  models/home_widget_model.h models/home_widget_model.cpp
  models/queries_model.h models/queries_model.cpp
  models/ad_model.h models/ad_model.cpp
  models/settings_data.h models/settings_data.cpp
  models/search_globals.h models/search_globals.cpp)
target_sources(kivorel_data PRIVATE
  models/kivorel_seen_model.h models/kivorel_seen_model.cpp
  models/kivorel_notifications_model.h models/kivorel_notifications_model.cpp)
