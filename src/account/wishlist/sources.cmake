target_sources(kivorel_account PRIVATE
  wishlist/wishlist_controller.h wishlist/wishlist_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  wishlist/qml/WishlistPage.qml wishlist/qml/WishlistCardCell.qml)
