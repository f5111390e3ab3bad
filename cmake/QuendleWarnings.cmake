# Compiler warnings and sanitizers for every target of the project (not for third-party code).
add_library(quendle_options INTERFACE)
target_compile_options(quendle_options INTERFACE -Wall -Wextra -Wpedantic)
if(QUENDLE_WERROR)
  target_compile_options(quendle_options INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false positives on coroutine frames and std::variant moves under -O2, and
  # -Wrestrict on std::string concatenation at -O3 (GCC bug 105329).
  target_compile_options(quendle_options INTERFACE -Wno-maybe-uninitialized -Wno-dangling-reference -Wno-restrict)
endif()
if(QUENDLE_SANITIZE)
  string(REPLACE ";" "," _san "${QUENDLE_SANITIZE}")
  target_compile_options(quendle_options INTERFACE -fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(quendle_options INTERFACE -fsanitize=${_san})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND "undefined" IN_LIST QUENDLE_SANITIZE)
    # clang 14's -fsanitize=function cannot emit coroutine frames ("Cannot represent a
    # difference across sections"); the rest of UBSan stays on.
    target_compile_options(quendle_options INTERFACE -fno-sanitize=function)
  endif()
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_definitions(quendle_options INTERFACE QUENDLE_DEBUG_BUILD=1)
endif()
