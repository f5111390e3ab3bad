# The include check: no source file includes a header of a module in a higher layer.
#
#   cmake -DQUENDLE_LAYER_MAP=<build>/QuendleLayerMap.cmake -P cmake/QuendleCheckIncludes.cmake
#
# The map is written at configure time by cmake/QuendleLayers.cmake: the layers, lowest first,
# and each module's folder with its target and layer. Every source file in the folders the map
# covers (src/, apps/) belongs to the module of its nearest enclosing module folder; an include
# is looked up beside the including file, then in those folders (the include roots). The check
# fails on a file in no module, on an include of a header of a higher layer (naming the file and
# line), and on modules that include each other's headers in a circle.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/QuendleCycles.cmake")

if(NOT QUENDLE_LAYER_MAP OR NOT EXISTS "${QUENDLE_LAYER_MAP}")
  message(FATAL_ERROR "QuendleCheckIncludes: give -DQUENDLE_LAYER_MAP=<the configured build's "
                      "QuendleLayerMap.cmake> (\"${QUENDLE_LAYER_MAP}\" does not exist)")
endif()
include("${QUENDLE_LAYER_MAP}")
set(_source_dir "${QUENDLE_LAYER_SOURCE_DIR}")

# The module of each folder, and the roots the folders lie in.
set(_folders "")
set(_roots "")
foreach(_entry IN LISTS QUENDLE_LAYER_FOLDERS)
  string(REPLACE "|" ";" _fields "${_entry}")
  list(GET _fields 0 _folder)
  list(GET _fields 1 _target)
  list(GET _fields 2 _layer)
  list(FIND QUENDLE_LAYERS ${_layer} _rank)
  set("_module_of_${_folder}" "${_target}")
  set("_layer_of_${_folder}" "${_layer}")
  set("_rank_of_${_folder}" "${_rank}")
  list(APPEND _folders "${_folder}")
  string(REGEX REPLACE "/.*" "" _root "${_folder}")
  list(APPEND _roots "${_root}")
endforeach()
list(REMOVE_DUPLICATES _roots)

# The module folder holding `path` (relative to the source folder), or "" when there is none.
function(_module_folder path out_var)
  get_filename_component(_dir "${path}" DIRECTORY)
  while(_dir)
    if(DEFINED "_module_of_${_dir}")
      set(${out_var} "${_dir}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(_dir "${_dir}" DIRECTORY)
  endwhile()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

# The line number of the first line of `file` that is `line`.
function(_line_number file line out_var)
  file(READ "${_source_dir}/${file}" _content)
  string(FIND "${_content}" "${line}" _at)
  string(SUBSTRING "${_content}" 0 ${_at} _before)
  string(REGEX MATCHALL "\n" _breaks "${_before}")
  list(LENGTH _breaks _count)
  math(EXPR _number "${_count} + 1")
  set(${out_var} ${_number} PARENT_SCOPE)
endfunction()

set(_errors "")
set(_checked 0)
foreach(_root IN LISTS _roots)
  file(GLOB_RECURSE _files RELATIVE "${_source_dir}"
       "${_source_dir}/${_root}/*.h" "${_source_dir}/${_root}/*.hpp"
       "${_source_dir}/${_root}/*.cpp" "${_source_dir}/${_root}/*.cc")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    math(EXPR _checked "${_checked} + 1")
    _module_folder("${_file}" _from)
    if(NOT _from)
      list(APPEND _errors "${_file}: lies in no module folder (a folder whose CMakeLists.txt \
calls quendle_module or quendle_layer)")
      continue()
    endif()
    get_filename_component(_file_dir "${_file}" DIRECTORY)
    file(STRINGS "${_source_dir}/${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(_line IN LISTS _lines)
      if(NOT _line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(_included "${CMAKE_MATCH_1}")
      set(_header "")
      foreach(_base IN ITEMS "${_file_dir}" ${_roots})
        if(EXISTS "${_source_dir}/${_base}/${_included}")
          cmake_path(SET _header NORMALIZE "${_base}/${_included}")
          break()
        endif()
      endforeach()
      if(NOT _header)
        continue()
      endif()
      _module_folder("${_header}" _to)
      if(NOT _to OR _to STREQUAL _from)
        continue()
      endif()
      if(_rank_of_${_to} GREATER _rank_of_${_from})
        _line_number("${_file}" "${_line}" _number)
        list(APPEND _errors "${_file}:${_number}: includes \"${_included}\" of \
${_module_of_${_to}} (layer ${_layer_of_${_to}}) from ${_module_of_${_from}} (layer \
${_layer_of_${_from}}), a lower layer")
      elseif(NOT _to IN_LIST _includes_of_${_from})
        list(APPEND _includes_of_${_from} "${_to}")
        set("_first_include_${_from}+${_to}" "${_file}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Modules of one layer may include each other's headers one way only.
quendle_find_cycle(_cycle _includes_of_ ${_folders})
if(_cycle)
  set(_steps "")
  list(LENGTH _cycle _length)
  math(EXPR _last "${_length} - 2")
  foreach(_i RANGE 0 ${_last})
    math(EXPR _next "${_i} + 1")
    list(GET _cycle ${_i} _a)
    list(GET _cycle ${_next} _b)
    list(APPEND _steps "${_module_of_${_a}} (${_first_include_${_a}+${_b}})")
  endforeach()
  list(GET _cycle 0 _a)
  list(JOIN _steps " -> " _text)
  list(APPEND _errors "include cycle: ${_text} -> ${_module_of_${_a}}")
endif()

if(_errors)
  list(LENGTH _errors _count)
  list(JOIN _errors "\n  " _text)
  list(JOIN QUENDLE_LAYERS ", " _layers)
  message(FATAL_ERROR "Layers: ${_count} problem(s) with the includes (layers, lowest first: "
                      "${_layers}):\n  ${_text}")
endif()
message(STATUS "Layers: the includes of ${_checked} files point to their own layer or lower")
