# Helpers that keep each module's CMakeLists.txt to a few lines.
include(QuendleLayers)

# Adds every CMakeLists.txt below ROOT (not ROOT's own) as a subdirectory. A module's
# CMakeLists.txt never adds subdirectories itself. A folder named "fixtures" holds whole
# projects that tests configure on their own; nothing in it is part of this build.
function(quendle_add_tree root)
  file(GLOB_RECURSE _lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/${root}/*/CMakeLists.txt")
  list(FILTER _lists EXCLUDE REGEX "(^|/)fixtures/")
  list(SORT _lists)
  foreach(_list IN LISTS _lists)
    get_filename_component(_dir "${_list}" DIRECTORY)
    add_subdirectory("${_dir}")
  endforeach()
endfunction()

# quendle_module(NAME <target> LAYER <layer> [DEPS <targets...>] [SOURCES <files...>])
# A library of the .cpp files in the current folder (or SOURCES); an INTERFACE library when there
# are none. Headers are included as "module/path/Header.h" relative to src/. LAYER is one of
# QUENDLE_LAYERS (cmake/QuendleLayers.cmake); the module's DEPS may be of that layer or lower.
function(quendle_module)
  cmake_parse_arguments(M "" "NAME;LAYER" "DEPS;SOURCES" ${ARGN})
  if(NOT M_LAYER)
    list(JOIN QUENDLE_LAYERS ", " _known)
    message(FATAL_ERROR "quendle_module(NAME ${M_NAME}): LAYER is required (one of ${_known})")
  endif()
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(M_SOURCES)
    add_library(${M_NAME} STATIC ${M_SOURCES})
    target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE quendle_options)
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
  _quendle_assign_layer(${M_NAME} ${M_LAYER} "quendle_module(NAME ${M_NAME})")
endfunction()

# quendle_test_library(NAME <target> [DEPS <targets...>])
# The helpers tests share (tests/support/): a library of the .cpp files in the current folder,
# its headers included as "support/Header.h" relative to tests/. Like the tests, it is outside
# the layers.
function(quendle_test_library)
  cmake_parse_arguments(L "" "NAME" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${L_NAME} STATIC ${_sources})
  target_include_directories(${L_NAME} PUBLIC "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE quendle_options)
endfunction()

# quendle_test(NAME <target> [DEPS <targets...>] [SOURCES <files...>] [LABELS <labels...>])
# A GoogleTest executable of the .cpp files in the current folder (or SOURCES), registered with
# ctest test by test and linked with the shared test helpers (quendle_test_support: tests/support/,
# included as "support/Header.h"). Tests run with QUENDLE_SOURCE_DIR set to the project root. A
# ctest name is the GoogleTest name as it is: a parameterised case is named by its instantiation's
# name generator, never by the bytes of its parameter. GTK_THEME is set to a light theme, so a
# game a test starts on a fresh data folder begins in the Light theme whatever the machine's
# desktop prefers (engine/device/DesktopAppearance.h).
function(quendle_test)
  cmake_parse_arguments(T "" "NAME" "DEPS;SOURCES;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} quendle_test_support GTest::gmock
                                           GTest::gtest_main quendle_options)
  target_compile_definitions(${T_NAME} PRIVATE QUENDLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               QUENDLE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_props ENVIRONMENT "QUENDLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
             ENVIRONMENT_MODIFICATION "GTK_THEME=set:Adwaita")
  if(T_LABELS)
    list(APPEND _props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES ${_props})
endfunction()

# quendle_bench(NAME <target> [DEPS <targets...>] [SOURCES <files...>])
function(quendle_bench)
  cmake_parse_arguments(B "" "NAME" "DEPS;SOURCES" ${ARGN})
  if(NOT B_SOURCES)
    file(GLOB B_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark quendle_options)
endfunction()

include(GoogleTest OPTIONAL)
