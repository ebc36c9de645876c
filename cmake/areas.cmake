# Makes a target that only holds a precompiled header, for others to share. The other arguments are libraries.
function(veltrune_precompiled name header optimisation)
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE common-libraries ${ARGN})
  target_compile_options(${name} PRIVATE ${optimisation})
  target_precompile_headers(${name} PRIVATE ${header})
  set_target_properties(${name} PROPERTIES VELTRUNE_OPTIMISATION ${optimisation})
endfunction()

# Gives a target every .cpp file below a folder (a main.cpp belongs to its program) and a precompiled header.
function(veltrune_sources target folder precompiled)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  file(CONFIGURE OUTPUT empty.cpp CONTENT "")
  target_sources(${target} PRIVATE ${sources} ${CMAKE_CURRENT_BINARY_DIR}/empty.cpp)
  target_link_libraries(${target} PRIVATE common-libraries)
  get_target_property(optimisation ${precompiled} VELTRUNE_OPTIMISATION)
  target_compile_options(${target} PRIVATE ${optimisation})
  target_precompile_headers(${target} REUSE_FROM ${precompiled})
endfunction()

# An area is a folder compiled to loose objects rather than an archive: its components, scenes and handlers
# register themselves, so nothing refers to them by name and a linker would drop them from an archive.
function(veltrune_area name folder precompiled)
  add_library(${name} OBJECT)
  veltrune_sources(${name} ${folder} ${precompiled})
endfunction()

# Bundles areas, so that linking the bundle brings all their objects.
function(veltrune_bundle name)
  add_library(${name} INTERFACE)
  foreach(area IN LISTS ARGN)
    target_link_libraries(${name} INTERFACE ${area} $<TARGET_OBJECTS:${area}>)
  endforeach()
endfunction()

# Makes a program of the folder's main.cpp. The other arguments are libraries.
function(veltrune_program name folder)
  add_executable(${name} ${folder}/main.cpp)
  target_link_libraries(${name} PRIVATE common-libraries ${ARGN})
  add_dependencies(programs ${name})
endfunction()
