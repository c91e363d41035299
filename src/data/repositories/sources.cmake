target_sources(kivorel_data PRIVATE
  repositories/query_encoding.h repositories/query_encoding.cpp
  repositories/fetch_ticket.h
  repositories/api_call.h repositories/api_call.cpp
  repositories/data_providers.h
  repositories/details/detail_provider.h repositories/details/detail_provider.cpp
  repositories/details/online_play_provider.h repositories/details/online_play_provider.cpp
  repositories/details/dllinks_provider.h repositories/details/dllinks_provider.cpp
  repositories/details/comments_provider.h repositories/details/comments_provider.cpp
  repositories/faq/faq_provider.h repositories/faq/faq_provider.cpp
  repositories/dashboard/plans_provider.h repositories/dashboard/plans_provider.cpp
  repositories/dashboard/transactions_provider.h repositories/dashboard/transactions_provider.cpp
  repositories/details/detail_fetch.h repositories/details/detail_fetch.cpp
  repositories/details/online_play_fetch.h repositories/details/online_play_fetch.cpp
  repositories/details/dllinks_fetch.h repositories/details/dllinks_fetch.cpp
  repositories/details/comments_fetch.h repositories/details/comments_fetch.cpp
  repositories/faq/faq_fetch.h repositories/faq/faq_fetch.cpp
  repositories/dashboard/plans_fetch.h repositories/dashboard/plans_fetch.cpp
  repositories/dashboard/discount_fetch.h repositories/dashboard/discount_fetch.cpp
  repositories/dashboard/transactions_fetch.h repositories/dashboard/transactions_fetch.cpp
  repositories/user/user_detail_provider.h repositories/user/user_detail_provider.cpp)
target_sources(kivorel_data PRIVATE
  repositories/search/search_fetch.h repositories/search/search_fetch.cpp
  repositories/search/search_notifier.h repositories/search/search_notifier.cpp)
target_sources(kivorel_data PRIVATE
  repositories/splash/app_init_provider.h repositories/splash/app_init_provider.cpp)
target_sources(kivorel_data PRIVATE
  repositories/watchlist/seen_init_provider.h repositories/watchlist/seen_init_provider.cpp
  repositories/watchlist/seen_notifier.h repositories/watchlist/seen_notifier.cpp
  repositories/watchlist/seen_play_helper.h
  repositories/notifications/notifications_provider.h repositories/notifications/notifications_provider.cpp)
