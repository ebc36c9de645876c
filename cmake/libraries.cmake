find_package(PkgConfig REQUIRED)

# Seen by all code.
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
add_library(common-libraries INTERFACE)
target_link_libraries(common-libraries INTERFACE fmt::fmt glm::glm nlohmann_json::nlohmann_json)
target_include_directories(common-libraries INTERFACE ${PROJECT_SOURCE_DIR}/src)

# Seen only by the folder that wraps them.
pkg_check_modules(PLATFORM REQUIRED IMPORTED_TARGET
                  sdl2 SDL2_image vorbisfile glesv2 egl freetype2 libutf8proc icu-uc icu-i18n pugixml libcurl openssl zlib)
# Its feature macros would contradict those of the precompiled header.
set_target_properties(PkgConfig::PLATFORM PROPERTIES INTERFACE_COMPILE_OPTIONS "")
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(PACK REQUIRED IMPORTED_TARGET librsvg-2.0 libpng libutf8proc pugixml vorbisenc vorbis ogg openssl)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_library(LITEHTML_LIBRARY litehtml REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
