# One layer test: copies the fixture project, lays the case's files over it, configures it with
# the real cmake/ helpers, then runs the include check on it.
#
#   cmake -DQUENDLE_CMAKE_DIR=<repository>/cmake -DFIXTURE=<project> [-DCASE=<case folder>]
#         -DWORK=<scratch folder> -DGENERATOR=<generator> -DCXX_COMPILER=<compiler>
#         -DEXPECT=passes|configure-fails|include-check-fails -DMESSAGE=<text>
#         -P RunLayersFixture.cmake
#
# EXPECT names the step that must fail (or none); MESSAGE is text that step's output must hold
# (the failing step's, or the passing include check's summary), compared with every run of white
# space taken as one space, since CMake wraps the lines of its messages.
cmake_minimum_required(VERSION 3.25)

foreach(_required QUENDLE_CMAKE_DIR FIXTURE WORK GENERATOR CXX_COMPILER EXPECT MESSAGE)
  if(NOT DEFINED ${_required})
    message(FATAL_ERROR "RunLayersFixture: -D${_required}=... is missing")
  endif()
endforeach()
if(NOT EXPECT MATCHES "^(passes|configure-fails|include-check-fails)$")
  message(FATAL_ERROR "RunLayersFixture: EXPECT \"${EXPECT}\" is not passes, configure-fails or "
                      "include-check-fails")
endif()

string(REGEX REPLACE "[ \t\r\n]+" " " MESSAGE "${MESSAGE}")

# Whether `output` says MESSAGE.
function(says output out_var)
  string(REGEX REPLACE "[ \t\r\n]+" " " _flat "${output}")
  string(FIND "${_flat}" "${MESSAGE}" _at)
  if(_at EQUAL -1)
    set(${out_var} FALSE PARENT_SCOPE)
  else()
    set(${out_var} TRUE PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(COPY "${FIXTURE}/" DESTINATION "${WORK}/source")
# File by file: file(COPY) would leave out a case file as old as the one it replaces.
if(CASE)
  file(GLOB_RECURSE _case_files RELATIVE "${CASE}" "${CASE}/*")
  foreach(_file IN LISTS _case_files)
    get_filename_component(_dir "${WORK}/source/${_file}" DIRECTORY)
    file(MAKE_DIRECTORY "${_dir}")
    file(COPY_FILE "${CASE}/${_file}" "${WORK}/source/${_file}")
  endforeach()
endif()

# Fails when `step` (configure or include-check) did not end as EXPECT says: a step that should
# fail must fail and say MESSAGE; any other step must pass.
function(check_step step result output)
  if(EXPECT STREQUAL "${step}-fails")
    if(result EQUAL 0)
      message(FATAL_ERROR "The ${step} passed; it should have failed with \"${MESSAGE}\". Its "
                          "output:\n${output}")
    endif()
    says("${output}" _said)
    if(NOT _said)
      message(FATAL_ERROR "The ${step} failed without \"${MESSAGE}\". Its output:\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "The ${step} failed (${result}); it should have passed. Its output:\n"
                        "${output}")
  endif()
endfunction()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WORK}/source" -B "${WORK}/build" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DQUENDLE_CMAKE_DIR=${QUENDLE_CMAKE_DIR}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
check_step(configure "${_result}" "${_output}")
if(EXPECT STREQUAL "configure-fails")
  message(STATUS "The configure failed as it should: ${MESSAGE}")
  return()
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DQUENDLE_LAYER_MAP=${WORK}/build/QuendleLayerMap.cmake"
          -P "${QUENDLE_CMAKE_DIR}/QuendleCheckIncludes.cmake"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
check_step(include-check "${_result}" "${_output}")
says("${_output}" _said)
if(NOT _said)
  message(FATAL_ERROR "The include check did not say \"${MESSAGE}\". Its output:\n${_output}")
endif()
message(STATUS "As it should: ${MESSAGE}")
