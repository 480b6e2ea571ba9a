# The data tree (${VR_DATA_DIR}) is built by the target "data" from the sources under data/ and
# by the project's own tools. Each module adds its step:
#
#   vr_add_data_step(NAME COMMAND cmd args... [DEPENDS targets...])
#
# The steps write the shipped data into ${VR_SHIPPED_DATA_DIR}, a tree of the build folder that
# nobody edits; the target "data" then installs it into the data tree file by file. A data tree
# file that was changed after the install wrote it (the level database saved by the editor, an
# exported or compiled map) is left as it is, with one line of the build output naming it; the
# record of what the install wrote (${VR_DATA_RECORD}) lies outside the data tree, so the
# programs never see it and a fresh configure keeps it.
#
# The steps run every time "data" is built; each step's command must itself skip work that is
# up to date. Steps that need another step's output list that step's target (data_<name>).
set(VR_SHIPPED_DIR ${CMAKE_BINARY_DIR}/shipped)
set(VR_SHIPPED_DATA_DIR ${VR_SHIPPED_DIR}/data)
set(VR_DATA_RECORD ${VR_SHIPPED_DIR}/installed.txt)

add_custom_target(data ALL
  COMMAND databuild install ${VR_SHIPPED_DATA_DIR} ${VR_DATA_DIR} ${VR_DATA_RECORD}
  COMMENT "Data tree ready in ${VR_DATA_DIR}"
  VERBATIM)

function(vr_add_data_step name)
  cmake_parse_arguments(S "" "" "COMMAND;DEPENDS" ${ARGN})
  add_custom_target(data_${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VR_SHIPPED_DATA_DIR}
    COMMAND ${S_COMMAND}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Data: ${name}"
    VERBATIM)
  if(S_DEPENDS)
    add_dependencies(data_${name} ${S_DEPENDS})
  endif()
  add_dependencies(data data_${name})
endfunction()
