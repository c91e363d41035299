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
  repositories/user/user_detail_provider.h repositories/user/user_detail_provider.cpp
  repositories/dashboard/dashboard_service.h repositories/dashboard/dashboard_service.cpp)
target_sources(kivorel_data PRIVATE
  repositories/search/search_fetch.h repositories/search/search_fetch.cpp
  repositories/search/search_notifier.h repositories/search/search_notifier.cpp)
target_sources(kivorel_data PRIVATE
  repositories/splash/app_init_provider.h repositories/splash/app_init_provider.cpp)
target_sources(kivorel_data PRIVATE
  repositories/watchlist/seen_init_provider.h repositories/watchlist/seen_init_provider.cpp
  repositories/watchlist/filter_query_builder.h repositories/watchlist/filter_query_builder.cpp
  repositories/watchlist/seen_card.h repositories/watchlist/seen_card.cpp
  repositories/watchlist/seen_notifier.h repositories/watchlist/seen_notifier.cpp repositories/watchlist/seen_page_provider.h
  repositories/watchlist/wishlist_notifier.h repositories/watchlist/wishlist_notifier.cpp
  repositories/watchlist/watchlists_notifier.h repositories/watchlist/watchlists_notifier.cpp
  repositories/watchlist/watchlist_items_notifier.h repositories/watchlist/watchlist_items_notifier.cpp
  repositories/watchlist/public_watchlist_notifier.h repositories/watchlist/public_watchlist_notifier.cpp
  repositories/paging/current_page.h
  repositories/paging/results_page.h
  repositories/comments/comments_service.h repositories/comments/comments_service.cpp
  repositories/watchlist/seen_play_helper.h repositories/watchlist/seen_play_helper.cpp
  repositories/notifications/notifications_provider.h repositories/notifications/notifications_provider.cpp)
target_sources(kivorel_data PRIVATE
  repositories/profile/user_profile_provider.h repositories/profile/user_profile_provider.cpp
  repositories/tickets/tickets_provider.h repositories/tickets/tickets_provider.cpp
  repositories/tickets/message_notifier.h repositories/tickets/message_notifier.cpp
  repositories/tickets/department_provider.h repositories/tickets/department_provider.cpp
  repositories/play_settings.h repositories/play_settings.cpp
  repositories/ads_service.h repositories/ads_service.cpp)
qt_target_qml_sources(kivorel_data QML_FILES
  repositories/watchlist/qml/HoverLiftPoster.qml repositories/watchlist/qml/HistoryCardView.qml)
# The history card's icons, under qrc:/assets/image/.
qt_add_resources(kivorel_data "kivorel_history_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/seen-season.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/continue.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/delete-seen.svg")
