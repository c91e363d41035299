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
  models/kivorel_transactions_model.h models/kivorel_transactions_model.cpp)
target_sources(kivorel_data PRIVATE
  models/kivorel_splash_model.h models/kivorel_splash_model.cpp
  models/home_widget_model.h models/home_widget_model.cpp
  models/queries_model.h models/queries_model.cpp
  models/ad_model.h models/ad_model.cpp
  models/search_globals.h models/search_globals.cpp)
