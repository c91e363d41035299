target_sources(kivorel_data PRIVATE paging/paginator.h paging/paginator.cpp)
qt_target_qml_sources(kivorel_data QML_FILES paging/qml/CustomNumberPaginator.qml)
