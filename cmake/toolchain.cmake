# g++ 12 destroys a lambda's captures twice when the lambda is a temporary in a co_await expression.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 16)
  message(FATAL_ERROR "Veltrune needs clang 16 or later. Configure with: cmake --preset release")
endif()

set(VELTRUNE_ENGINE_OPTIMISATION -O2 CACHE STRING "Optimisation of the engine and the tools")
set(VELTRUNE_GAME_OPTIMISATION -O1 CACHE STRING "Optimisation of the game and the server")
set(VELTRUNE_SANITIZERS "" CACHE STRING "The value of -fsanitize, if any")
option(VELTRUNE_FUZZ "Add the libFuzzer targets (tests/fuzz)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
                    -Wno-missing-designated-field-initializers -Wno-overloaded-virtual -pthread)
# The stable_sort of libstdc++ 12 calls a function that the same library marks as deprecated.
add_compile_options(-Wno-deprecated-declarations)
# Two clients of one battle must compute the same numbers on any processor.
add_compile_options(-ffp-contract=off)
add_link_options(-fuse-ld=mold -pthread LINKER:--as-needed)

if(VELTRUNE_SANITIZERS)
  add_compile_options(-fsanitize=${VELTRUNE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -gline-tables-only)
  add_link_options(-fsanitize=${VELTRUNE_SANITIZERS})
endif()
if(VELTRUNE_SANITIZERS MATCHES "thread")
  add_library(thread-sanitizer-defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/thread_sanitizer_defaults.cpp)
  link_libraries(thread-sanitizer-defaults)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # ccache only stores users of a precompiled header when the header carries no time stamp.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
