# The data tree (${VR_DATA_DIR}) is built by the target "data" from the sources under data/ and
# by the project's own tools. Each module adds its step:
#
#   vr_add_data_step(NAME COMMAND cmd args... [DEPENDS targets...])
#
# The step runs every time "data" is built; each step's command must itself skip work that is
# up to date. Steps that need another step's output list that step's target (data_<name>).
add_custom_target(data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VR_DATA_DIR}
  COMMENT "Data tree ready in ${VR_DATA_DIR}")

function(vr_add_data_step name)
  cmake_parse_arguments(S "" "" "COMMAND;DEPENDS" ${ARGN})
  add_custom_target(data_${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VR_DATA_DIR}
    COMMAND ${S_COMMAND}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Data: ${name}"
    VERBATIM)
  if(S_DEPENDS)
    add_dependencies(data_${name} ${S_DEPENDS})
  endif()
  add_dependencies(data data_${name})
endfunction()
