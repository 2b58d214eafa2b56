# The libraries of the browser build, as the desktop build's targets: SDL2 with SDL2_image,
# SDL2_ttf (on FreeType) and SDL2_mixer, SQLite, expat, and the header-only JSON and number readers.
# web/libs.sh builds them; its prefix comes in as PICQUIZ_WEB_LIBS. Linked by path: emscripten
# reads "-lSDL2_mixer" as its own download-only port.
set(PICQUIZ_WEB_LIBS "" CACHE PATH "Prefix of the libraries built by web/libs.sh")
if(NOT EXISTS "${PICQUIZ_WEB_LIBS}/.complete")
  message(FATAL_ERROR "PICQUIZ_WEB_LIBS must name a prefix built by web/libs.sh (got '${PICQUIZ_WEB_LIBS}')")
endif()
set(_lib "${PICQUIZ_WEB_LIBS}/lib")
set(_inc "${PICQUIZ_WEB_LIBS}/include")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${_lib}/libsqlite3.a" INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
add_library(EXPAT::EXPAT STATIC IMPORTED)
set_target_properties(EXPAT::EXPAT PROPERTIES
  IMPORTED_LOCATION "${_lib}/libexpat.a" INTERFACE_INCLUDE_DIRECTORIES "${_inc}")

# Only nlohmann/ and fast_float/ of the host's headers (both header-only): nothing else of
# /usr/include may reach the wasm compiler.
set(_hostinc "${PROJECT_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_hostinc}")
find_path(PICQUIZ_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CREATE_LINK "${PICQUIZ_NLOHMANN_DIR}/nlohmann" "${_hostinc}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_hostinc}"
  INTERFACE_INCLUDE_DIRECTORIES "${_hostinc}")
find_path(PICQUIZ_FAST_FLOAT_DIR fast_float/fast_float.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CREATE_LINK "${PICQUIZ_FAST_FLOAT_DIR}/fast_float" "${_hostinc}/fast_float" SYMBOLIC)
add_library(FastFloat::fast_float INTERFACE IMPORTED)
set_target_properties(FastFloat::fast_float PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_hostinc}"
  INTERFACE_INCLUDE_DIRECTORIES "${_hostinc}")

if(PICQUIZ_WITH_SDL)
  add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
  set_target_properties(PkgConfig::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_inc}/SDL2;${_inc}"
    INTERFACE_LINK_LIBRARIES
      "${_lib}/libSDL2_mixer.a;${_lib}/libSDL2_ttf.a;${_lib}/libfreetype.a;${_lib}/libSDL2_image.a;${_lib}/libSDL2.a")
endif()
