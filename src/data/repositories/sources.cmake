target_sources(kivorel_data PRIVATE
  repositories/query_encoding.h repositories/query_encoding.cpp
  repositories/fetch_ticket.h
  repositories/details/detail_fetch.h repositories/details/detail_fetch.cpp
  repositories/details/online_play_fetch.h repositories/details/online_play_fetch.cpp
  repositories/details/dllinks_fetch.h repositories/details/dllinks_fetch.cpp
  repositories/details/comments_fetch.h repositories/details/comments_fetch.cpp
  repositories/faq/faq_fetch.h repositories/faq/faq_fetch.cpp
  repositories/dashboard/plans_fetch.h repositories/dashboard/plans_fetch.cpp
  repositories/dashboard/discount_fetch.h repositories/dashboard/discount_fetch.cpp
  repositories/dashboard/transactions_fetch.h repositories/dashboard/transactions_fetch.cpp)
target_sources(kivorel_data PRIVATE
  repositories/splash/app_init_provider.h repositories/splash/app_init_provider.cpp)
