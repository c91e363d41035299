target_sources(kivorel_details PRIVATE
  comments/comment_composer.h comments/comment_composer.cpp
  comments/comments_page_controller.h comments/comments_page_controller.cpp
  comments/masonry_columns.h comments/masonry_columns.cpp
  comments/blurred_text.h comments/blurred_text.cpp)
qt_target_qml_sources(kivorel_details QML_FILES
  comments/qml/CommentsPage.qml comments/qml/CommentView.qml comments/qml/BlurOverlayText.qml
  comments/qml/CommentSheet.qml)
