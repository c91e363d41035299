target_sources(kivorel_account PRIVATE
  requests/request_movie_services.h requests/request_movie_services.cpp
  requests/request_movie_controller.h requests/request_movie_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  requests/qml/RequestMovie.qml requests/qml/RequestMovieDialog.qml)
