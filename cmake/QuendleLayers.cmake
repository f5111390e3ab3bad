# The layers of the code and their check.
#
# Every module names its layer (quendle_module(... LAYER <layer>), or quendle_layer() for a
# program's own targets). A module may use modules of its own layer and of lower ones, never of
# a higher one, and modules of one layer may not depend on each other in a circle. At the end of
# configure the check below reads what every layered target links (DEPS, and any
# target_link_libraries added later) and stops the configure on an upward link or a cycle. It
# also writes the map from folder to layer (QUENDLE_LAYER_MAP_FILE) that the include check,
# cmake/QuendleCheckIncludes.cmake, reads; ctest runs that one.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/QuendleCycles.cmake")

# The layers, lowest first. This list is the only place their order is written.
set(QUENDLE_LAYERS engine sdk utils framework shell game apps)

# Written at the end of configure: the layers, the source folder and every module's folder.
set(QUENDLE_LAYER_MAP_FILE "${CMAKE_BINARY_DIR}/QuendleLayerMap.cmake")

# _quendle_assign_layer(<target> <layer> <caller>)
# Puts <target>, made in the current folder, in <layer>; <caller> names the call in messages.
function(_quendle_assign_layer target layer caller)
  if(NOT layer IN_LIST QUENDLE_LAYERS)
    list(JOIN QUENDLE_LAYERS ", " _known)
    message(FATAL_ERROR "${caller}: LAYER \"${layer}\" is not one of ${_known}")
  endif()
  set_property(TARGET ${target} PROPERTY QUENDLE_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY QUENDLE_LAYERED_TARGETS ${target})

  file(RELATIVE_PATH _folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  get_property(_known_layer GLOBAL PROPERTY "QUENDLE_FOLDER_LAYER_${_folder}")
  if(_known_layer AND NOT _known_layer STREQUAL layer)
    message(FATAL_ERROR "${caller}: the folder ${_folder} already holds a module of layer "
                        "${_known_layer}; one folder is one layer (split it into sub-folders)")
  endif()
  if(NOT _known_layer)
    set_property(GLOBAL PROPERTY "QUENDLE_FOLDER_LAYER_${_folder}" ${layer})
    set_property(GLOBAL APPEND PROPERTY QUENDLE_LAYER_FOLDERS "${_folder}|${target}|${layer}")
  endif()
endfunction()

# quendle_layer(<layer> TARGETS <targets...>)
# Puts targets that are not made by quendle_module (the programs under apps/) in a layer.
function(quendle_layer layer)
  cmake_parse_arguments(L "" "" "TARGETS" ${ARGN})
  foreach(_target IN LISTS L_TARGETS)
    _quendle_assign_layer(${_target} ${layer} "quendle_layer(${layer} TARGETS ${_target})")
  endforeach()
endfunction()

# The layered targets that <target> links (PRIVATE, PUBLIC or INTERFACE), aliases resolved,
# each once.
function(_quendle_layered_links target out_var)
  get_target_property(_type ${target} TYPE)
  set(_items "")
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_links ${target} LINK_LIBRARIES)
    if(_links)
      list(APPEND _items ${_links})
    endif()
  endif()
  get_target_property(_interface ${target} INTERFACE_LINK_LIBRARIES)
  if(_interface)
    list(APPEND _items ${_interface})
  endif()
  set(_result "")
  foreach(_item IN LISTS _items)
    # A private link of a static library reads "$<LINK_ONLY:name>"; a link added from another
    # folder is framed by "::@(folder)" markers.
    if(_item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
      set(_item "${CMAKE_MATCH_1}")
    endif()
    if(_item MATCHES "^::@" OR NOT TARGET "${_item}")
      continue()
    endif()
    get_target_property(_aliased ${_item} ALIASED_TARGET)
    if(_aliased)
      set(_item ${_aliased})
    endif()
    get_target_property(_layer ${_item} QUENDLE_LAYER)
    if(_layer AND NOT _item STREQUAL target)
      list(APPEND _result ${_item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _result)
  set(${out_var} "${_result}" PARENT_SCOPE)
endfunction()

# Run once at the end of configure (deferred below): refuses an upward link or a cycle, then
# writes the folder map.
function(_quendle_check_layers)
  get_property(_targets GLOBAL PROPERTY QUENDLE_LAYERED_TARGETS)
  set(_errors "")
  foreach(_target IN LISTS _targets)
    get_target_property(_layer ${_target} QUENDLE_LAYER)
    list(FIND QUENDLE_LAYERS ${_layer} _rank)
    _quendle_layered_links(${_target} _links)
    set(_same_layer "")
    foreach(_dep IN LISTS _links)
      get_target_property(_dep_layer ${_dep} QUENDLE_LAYER)
      list(FIND QUENDLE_LAYERS ${_dep_layer} _dep_rank)
      if(_dep_rank GREATER _rank)
        list(APPEND _errors "${_target} (layer ${_layer}) depends on ${_dep} (layer ${_dep_layer}), \
a higher layer")
      else()
        list(APPEND _same_layer ${_dep})
      endif()
    endforeach()
    set(_deps_of_${_target} ${_same_layer})
  endforeach()

  quendle_find_cycle(_cycle _deps_of_ ${_targets})
  if(_cycle)
    list(JOIN _cycle " -> " _cycle_text)
    list(APPEND _errors "dependency cycle: ${_cycle_text}")
  endif()

  if(_errors)
    list(JOIN _errors "\n  " _text)
    list(JOIN QUENDLE_LAYERS ", " _layers)
    message(FATAL_ERROR "Layers: a module depends on a higher layer or on itself through "
                        "others (layers, lowest first: ${_layers}):\n  ${_text}")
  endif()

  get_property(_folders GLOBAL PROPERTY QUENDLE_LAYER_FOLDERS)
  file(WRITE "${QUENDLE_LAYER_MAP_FILE}"
       "# Written by cmake/QuendleLayers.cmake at configure time; read by the include check.\n"
       "set(QUENDLE_LAYERS \"${QUENDLE_LAYERS}\")\n"
       "set(QUENDLE_LAYER_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\n"
       "set(QUENDLE_LAYER_FOLDERS \"${_folders}\")\n")
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _quendle_check_layers)
