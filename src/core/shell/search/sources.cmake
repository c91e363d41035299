target_sources(kivorel_core PRIVATE shell/search/inline_search.h shell/search/inline_search.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  shell/search/qml/InlineSearchPill.qml shell/search/qml/InlineSearchPanel.qml)
