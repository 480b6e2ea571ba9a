# One warning set for every target of the project.
add_library(vr_warnings INTERFACE)
target_compile_options(vr_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  -Wno-unused-parameter -Wno-missing-field-initializers)
if(VR_WERROR)
  target_compile_options(vr_warnings INTERFACE -Werror)
endif()

if(VR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
