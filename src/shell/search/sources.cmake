target_sources(kivorel_shell PRIVATE search/inline_search.h search/inline_search.cpp
  search/inline_search_source.h search/inline_search_source.cpp)
qt_target_qml_sources(kivorel_shell QML_FILES
  search/qml/InlineSearchPill.qml search/qml/InlineSearchPanel.qml)
