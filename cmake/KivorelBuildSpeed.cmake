# Build speed (bench/build measures it): precompiled headers shared by the libraries
# and by the test programs, library folders and test programs compiled in batches,
# line tables instead of full debug info, lld, and a lighter sanitizer build. Each is
# an option, so a build without it can be measured against one with it.
# KIVOREL_TEST_BUILD is the flavour scripts/test.sh runs the tests in, in a folder of
# its own (scripts/build-tests.sh, with KIVOREL_SANITIZE): all of them on and QML
# compiled to byte code only. The default flavour (build/, for the benches and development) keeps
# them off, so the figures the benches measure come from the same optimised code as ever.
# KIVOREL_DEMO_BUILD is the flavour scripts/demo.sh runs (scripts/build-demo.sh, build-demo/):
# the same speed options, -O1 and QML as byte code, for a newcomer's first window in minutes.
option(KIVOREL_TEST_BUILD "Build for running the tests: every speed option on, -O1" OFF)
option(KIVOREL_DEMO_BUILD "Build the demo: every speed option on, -O1" OFF)
if(KIVOREL_TEST_BUILD OR KIVOREL_DEMO_BUILD)
  set(_kivorel_speed ON)
  set(_kivorel_full_debug OFF)
else()
  set(_kivorel_speed OFF)
  set(_kivorel_full_debug ON)
endif()
option(KIVOREL_PCH "Precompile the Qt, QCoro, JSON and test framework headers" ${_kivorel_speed})
option(KIVOREL_UNITY_TESTS "Compile each test program's sources in a few batches" ${_kivorel_speed})
option(KIVOREL_UNITY_LIBS "Compile each library folder's sources, and its compiled QML, in batches" ${_kivorel_speed})
option(KIVOREL_LLD "Link with lld when it is installed" ${_kivorel_speed})
option(KIVOREL_FULL_DEBUG_INFO "Full debug info in RelWithDebInfo builds (else line tables only)" ${_kivorel_full_debug})
option(KIVOREL_QML_BYTECODE_ONLY "Compile the QML to byte code only, not to C++ as well" ${_kivorel_speed})

# Line tables keep file and line in debuggers and sanitizer reports at a fraction of
# the compile and link time of full debug info.
if(NOT KIVOREL_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
      "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()

# The test and demo builds take -O1: much less compile time than -O2. The test build runs
# every test with the sanitizers (scripts/build-tests.sh); at -O1 the tests took about 1.3
# times their unsanitized time on two cores. A sanitizer build of its own takes -O0.
if(KIVOREL_TEST_BUILD OR KIVOREL_DEMO_BUILD)
  set(_kivorel_test_opt -O1)
elseif(KIVOREL_SANITIZE)
  set(_kivorel_test_opt -O0)
endif()
if(_kivorel_test_opt)
  foreach(lang C CXX)
    string(REPLACE "-O2" "${_kivorel_test_opt}" CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()
# The test programs' own code (tests/CMakeLists.txt) is compiled at -O0 in the test build:
# instrumented at -O1, their large test bodies took more than twice as long to compile as
# without the sanitizers, and they only drive and wait on the code under test, which keeps -O1.
# They keep AddressSanitizer (and LeakSanitizer at exit) but not UBSan: its checks doubled
# the compile time of a test batch (90 s against 47 s), for code that only drives the
# libraries, which keep every check.
set(KIVOREL_TEST_CODE_OPTIONS)
if(KIVOREL_TEST_BUILD AND KIVOREL_SANITIZE)
  set(KIVOREL_TEST_CODE_OPTIONS -O0 -fno-sanitize=undefined)
endif()

# A sanitized program carries millions of relative relocations (the checks' source
# locations and type descriptors); as a position-independent executable the loader
# applies them at every start, about 0.3 s of each test process. The code stays
# position-independent (Qt asks for it); only the executables are linked at a fixed address.
option(KIVOREL_NO_PIE "Link executables at a fixed address (sanitizer builds start faster)" ${KIVOREL_SANITIZE})
if(KIVOREL_NO_PIE)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()

if(KIVOREL_LLD)
  find_program(KIVOREL_LLD_PROGRAM ld.lld)
  if(KIVOREL_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(KIVOREL_PCH)
  # A precompiled header is only used where every macro it depends on is defined as
  # when it was built. mpv's flags carry the obsolete _REENTRANT (glibc ignores it
  # beside _GNU_SOURCE) and Qt Test defines each target's own folders (for
  # QFINDTESTDATA, unused here): both would make the shared headers unusable.
  get_target_property(_mpv_options PkgConfig::MPV INTERFACE_COMPILE_OPTIONS)
  if(_mpv_options)
    list(REMOVE_ITEM _mpv_options -D_REENTRANT)
    set_target_properties(PkgConfig::MPV PROPERTIES INTERFACE_COMPILE_OPTIONS "${_mpv_options}")
  endif()
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

  set(_kivorel_pch_headers
    <algorithm> <functional> <map> <memory> <optional> <string> <vector>
    <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash>
    <QtCore/QPointer> <QtCore/QUrl> <QtCore/QDir> <QtCore/QFile> <QtCore/QDebug> <QtCore/QTimer>
    <QtCore/QDateTime> <QtCore/QAbstractListModel> <QtGui/QImage>
    <QtQml/qqml.h> <QtQml/QQmlEngine> <QtQml/QQmlComponent> <QtQuick/QQuickItem> <QtQuick/QQuickWindow>
    <QtNetwork/QNetworkReply> <QtNetwork/QNetworkAccessManager>
    <qcoro/qcorotask.h> <nlohmann/json.hpp>)
  set(_kivorel_pch_libs Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Network QCoro6::Core
    nlohmann_json::nlohmann_json)
  file(WRITE ${CMAKE_BINARY_DIR}/kivorel_pch.cpp "// The shared precompiled headers are built with this file.\n")
  add_library(kivorel_pch STATIC ${CMAKE_BINARY_DIR}/kivorel_pch.cpp)
  set_target_properties(kivorel_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(kivorel_pch PRIVATE ${_kivorel_pch_libs})
  target_precompile_headers(kivorel_pch PRIVATE ${_kivorel_pch_headers})
  if(KIVOREL_BUILD_TESTS)
    find_package(GTest REQUIRED)
    add_library(kivorel_test_pch STATIC ${CMAKE_BINARY_DIR}/kivorel_pch.cpp)
    set_target_properties(kivorel_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(kivorel_test_pch PRIVATE ${_kivorel_pch_libs} Qt6::Test GTest::gtest GTest::gmock)
    target_precompile_headers(kivorel_test_pch PRIVATE ${_kivorel_pch_headers}
      <gtest/gtest.h> <gmock/gmock.h> <QtTest/QTest> <QtTest/QSignalSpy>)
    target_compile_options(kivorel_test_pch PRIVATE ${KIVOREL_TEST_CODE_OPTIONS})
  endif()
endif()

# kivorel_use_pch(TARGET [TEST]): TARGET's sources start from the shared precompiled
# headers (TEST: those with the test framework). A header that no longer matches warns
# (-Winvalid-pch) instead of silently compiling everything from scratch.
function(kivorel_use_pch target)
  if(NOT KIVOREL_PCH)
    return()
  endif()
  cmake_parse_arguments(P "TEST" "" "" ${ARGN})
  if(P_TEST)
    target_precompile_headers(${target} REUSE_FROM kivorel_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM kivorel_pch)
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# kivorel_speed_up_library(TARGET): a subsystem library with its QML module, called
# after its folders added their files.
#   - Batches: the C++ files of one folder (one page, mostly) compile as one unit, a
#     few at a time, so an edit recompiles its own folder's batch only; the C++ that
#     qmlcachegen makes of the QML compiles in batches of its own.
#   - The test and sanitizer builds measure nothing, so their QML is compiled to byte
#     code only, not to C++ that would then be compiled (with the sanitizers) as well.
function(kivorel_speed_up_library target)
  kivorel_use_pch(${target})
  if(KIVOREL_SANITIZE OR KIVOREL_QML_BYTECODE_ONLY)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  if(NOT KIVOREL_UNITY_LIBS)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_size 6)
  set(qml_batch_size 8)
  set(groups)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$" OR src MATCHES "qmltyperegistrations|_autogen/")
      continue()
    endif()
    if(src MATCHES "/\\.rcc/qmlcache/")
      if(src MATCHES "qmlcache_loader")
        continue()
      endif()
      set(folder qml)
      set(size ${qml_batch_size})
    else()
      get_filename_component(folder ${src} DIRECTORY)
      if(IS_ABSOLUTE "${folder}")
        file(RELATIVE_PATH folder ${source_dir} ${folder})
      endif()
      string(MAKE_C_IDENTIFIER "f_${folder}" folder)
      set(size ${batch_size})
    endif()
    if(NOT DEFINED count_${folder})
      set(count_${folder} 0)
    endif()
    math(EXPR batch "${count_${folder}} / ${size}")
    math(EXPR count_${folder} "${count_${folder}} + 1")
    set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${folder}_${batch})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A file's own helpers, seen from the batch that includes it, would count as a
  # header's: the warning says nothing about the code.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# kivorel_no_autogen_in_generated_targets(): Qt makes an object library per resource
# file, one per QML module for its compiled QML and one that imports each plugin.
# Their files are generated and declare no QObject, yet the project-wide AUTOMOC
# gives each an autogen step and an empty moc unit to compile. Called once, after
# every folder has been added (and Qt's deferred steps have made those targets).
function(kivorel_no_autogen_in_generated_targets)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      if(target MATCHES "_resources_[0-9]+$|plugin_init$|_qmlcache$")
        set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
      endif()
    endforeach()
  endwhile()
endfunction()
