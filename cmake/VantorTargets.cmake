# Helpers shared by the build files.

# vantor_glob_sources(OUT dir...): the .cpp files directly inside each folder.
function(vantor_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vantor_embed_resources(NAME root): runs resgen over the resource folders and sets NAME_SOURCE
# to the generated C++ file that holds them.
function(vantor_embed_resources name root)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS
    ${root}/strings/*.txt ${root}/rcdata/* ${root}/fragments/* ${root}/dialogs/*)
  set(out ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND resgen ${root} ${out}
    DEPENDS resgen ${inputs}
    COMMENT "Embedding resources"
    VERBATIM)
  set(${name}_SOURCE ${out} PARENT_SCOPE)
endfunction()

# vantor_add_test(NAME sources... LIBS libs...): one GoogleTest program, registered with CTest.
function(vantor_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Every test file includes GoogleTest; compiling it once per program saves most of the build.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector>)
  target_compile_definitions(${name} PRIVATE
    VANTOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VANTOR_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
