# Others include a library's headers by their path under src/ ("core/net/api_base_core.h"),
# which names the library. qmltyperegistrar includes headers by bare file name, so every
# folder holding QML-registered headers is on the library's own include path as well.
function(kivorel_include_source_folders target)
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(h ${headers})
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src PRIVATE ${dirs})
endfunction()

# Every folder of a subsystem library may hold a sources.cmake that adds its own
# files to the library (target_sources, qt_target_qml_sources), so work in one
# folder never edits another's build file. A subfolder may have its own
# (shell/search/sources.cmake), its paths relative to the library.
macro(kivorel_include_area_sources)
  file(GLOB _kivorel_areas RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*/sources.cmake ${CMAKE_CURRENT_SOURCE_DIR}/*/*/sources.cmake)
  list(SORT _kivorel_areas)
  foreach(_area ${_kivorel_areas})
    include(${CMAKE_CURRENT_SOURCE_DIR}/${_area})
  endforeach()
endmacro()

# Adds every immediate subfolder that has a CMakeLists.txt.
macro(kivorel_add_subfolders)
  file(GLOB _kivorel_subs RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _kivorel_subs)
  foreach(_sub ${_kivorel_subs})
    get_filename_component(_dir ${_sub} DIRECTORY)
    add_subdirectory(${_dir})
  endforeach()
endmacro()
