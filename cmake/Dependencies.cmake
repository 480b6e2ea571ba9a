# Every outside library is a Debian package installed by scripts/setup; they are found here, once.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SQLiteCpp REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Test)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)

# stb ships as headers (and a prebuilt libstb) in Debian.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(vr_stb INTERFACE)
target_include_directories(vr_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# GLU for the model compiler's view.
find_library(GLU_LIBRARY GLU REQUIRED)
add_library(vr_glu INTERFACE)
target_link_libraries(vr_glu INTERFACE ${GLU_LIBRARY} OpenGL::GL)

find_package(X11 REQUIRED COMPONENTS Xtst)

# assimp and lib3ds serve only as independent readers in tests and benchmarks, and so does
# assimp's command-line tool where it is installed.
find_package(assimp REQUIRED)
find_library(LIB3DS_LIBRARY 3ds REQUIRED)
find_path(LIB3DS_INCLUDE_DIR lib3ds/file.h REQUIRED)
add_library(vr_lib3ds INTERFACE)
target_link_libraries(vr_lib3ds INTERFACE ${LIB3DS_LIBRARY})
target_include_directories(vr_lib3ds SYSTEM INTERFACE ${LIB3DS_INCLUDE_DIR})
find_program(VR_ASSIMP_TOOL assimp)
