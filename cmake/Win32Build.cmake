# The Windows build (mingw-w64 cross compiler, cmake/toolchain-i686-w64-mingw32.cmake): the module
# VNTRPRNT.8BE, the socket library OSTSOCK.DLL, the host program vantorprint.exe and the record
# layout check, from the same sources as the Linux build. What differs lives in the win32/
# folders beside the Linux code. Included by the top-level CMakeLists.txt instead of the Linux
# targets; nothing here needs a library beyond the compiler's and the system's.

# Everything linked statically, so the programs need only the system's own DLLs.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)

# Build-machine tools, compiled with the build machine's compiler.
set(VANTOR_BUILD_CXX "c++" CACHE STRING "The build machine's C++ compiler, for resgen and piplgen")
set(tools_dir ${CMAKE_BINARY_DIR}/buildtools)
file(MAKE_DIRECTORY ${tools_dir})
foreach(tool resgen pipl)
  set(src ${CMAKE_SOURCE_DIR}/tools/${tool}/${tool}.cpp)
  set(extra)
  set(exe ${tools_dir}/${tool})
  if(tool STREQUAL "pipl")
    set(src ${CMAKE_SOURCE_DIR}/tools/pipl/piplgen.cpp)
    set(extra ${CMAKE_SOURCE_DIR}/plugin/PropertyList.cpp)
    set(exe ${tools_dir}/piplgen)
  endif()
  add_custom_command(OUTPUT ${exe}
    COMMAND ${VANTOR_BUILD_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${src} ${extra} -o ${exe}
    DEPENDS ${src} ${extra}
    COMMENT "Building ${exe} for the build machine"
    VERBATIM)
endforeach()

file(GLOB_RECURSE res_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/strings/*.txt
  ${CMAKE_SOURCE_DIR}/resources/rcdata/* ${CMAKE_SOURCE_DIR}/resources/fragments/*
  ${CMAKE_SOURCE_DIR}/resources/dialogs/*)
set(resources_cpp ${CMAKE_BINARY_DIR}/generated/vantor_resources.cpp)
add_custom_command(OUTPUT ${resources_cpp}
  COMMAND ${tools_dir}/resgen ${CMAKE_SOURCE_DIR}/resources ${resources_cpp}
  DEPENDS ${tools_dir}/resgen ${res_inputs}
  COMMENT "Embedding resources"
  VERBATIM)

# The property list as the editor finds it: resource type "PIPL", id 17000, US English.
set(pipl_bin ${CMAKE_BINARY_DIR}/generated/pipl.bin)
set(pipl_rc ${CMAKE_BINARY_DIR}/generated/pipl.rc)
add_custom_command(OUTPUT ${pipl_bin}
  COMMAND ${tools_dir}/piplgen ${pipl_bin}
  DEPENDS ${tools_dir}/piplgen
  COMMENT "Writing the property list resource"
  VERBATIM)
file(WRITE ${pipl_rc} "LANGUAGE 0x09, 0x01\n17000 PIPL \"pipl.bin\"\n")
set_source_files_properties(${pipl_rc} PROPERTIES OBJECT_DEPENDS ${pipl_bin})

# vantor_win32_layer(name DIRS dirs... EXCLUDE names... DEPS libs...)
function(vantor_win32_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS;EXTRA" ${ARGN})
  vantor_glob_sources(srcs ${L_DIRS})
  foreach(skip IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "/${skip}$")
  endforeach()
  add_library(${name} STATIC ${srcs} ${L_EXTRA} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

vantor_win32_layer(vntr_platform DIRS platform/win32 DEPS winspool shlwapi)
vantor_win32_layer(vntr_framework DIRS framework DEPS vntr_platform EXTRA ${resources_cpp})
vantor_win32_layer(vntr_postscript DIRS postscript DEPS vntr_framework)
vantor_win32_layer(vntr_profiles DIRS profiles DEPS vntr_framework)
vantor_win32_layer(vntr_output DIRS output output/win32 EXCLUDE SpoolerCups.cpp CupsLibrary.cpp DEPS vntr_framework winspool)
vantor_win32_layer(vntr_printers DIRS printers DEPS vntr_postscript vntr_profiles vntr_framework)
vantor_win32_layer(vntr_models DIRS printers/models DEPS vntr_printers)
vantor_win32_layer(vntr_ui DIRS ui ui/win32 DEPS vntr_models vntr_output comctl32 comdlg32 gdi32 user32
  windowscodecs ole32)
vantor_win32_layer(vntr_plugin DIRS plugin plugin/win32 EXCLUDE QtHook.cpp DEPS vntr_ui)
set(VANTOR_LAYERS vntr_plugin vntr_ui vntr_models vntr_printers vntr_output vntr_profiles vntr_postscript
  vntr_framework vntr_platform)

# The module: a DLL named VNTRPRNT.8BE with its property list resource and undecorated exports.
add_library(VNTRPRNT SHARED plugin/exports/module.cpp ${pipl_rc})
set(whole)
foreach(layer IN LISTS VANTOR_LAYERS)
  list(APPEND whole $<TARGET_FILE:${layer}>)
endforeach()
target_link_options(VNTRPRNT PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive"
  "LINKER:--kill-at" "LINKER:--no-undefined")
add_dependencies(VNTRPRNT ${VANTOR_LAYERS})
target_link_libraries(VNTRPRNT PRIVATE vntr_plugin)
set_target_properties(VNTRPRNT PROPERTIES PREFIX "" OUTPUT_NAME VNTRPRNT SUFFIX ".8BE")

# The socket library on Windows Sockets.
vantor_glob_sources(SOCKET_SOURCES socketlib socketlib/win32)
list(FILTER SOCKET_SOURCES EXCLUDE REGEX "/socketlib/SystemSockets\\.cpp$")
add_library(OSTSOCK SHARED ${SOCKET_SOURCES})
target_include_directories(OSTSOCK PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(OSTSOCK PRIVATE OSTSOCK_BUILDING=1)
target_link_libraries(OSTSOCK PRIVATE ws2_32)
target_link_options(OSTSOCK PRIVATE "LINKER:--kill-at" "LINKER:--no-undefined")
set_target_properties(OSTSOCK PROPERTIES PREFIX "" OUTPUT_NAME OSTSOCK SUFFIX ".DLL")

# The host program: the shared host sources, with the Windows loader and image reader.
vantor_glob_sources(HOST_SOURCES host host/win32)
foreach(linux_only main.cpp PluginModule.cpp TiffReader.cpp PngReader.cpp JpegReader.cpp PreviewPng.cpp
    SampleImage.cpp Interrupt.cpp)
  list(FILTER HOST_SOURCES EXCLUDE REGEX "/host/${linux_only}$")
endforeach()
add_library(vantorprint_host STATIC ${HOST_SOURCES} host/ExportRecordLayout.cpp)
target_include_directories(vantorprint_host PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vantorprint_host PUBLIC windowscodecs ole32 oleaut32 uuid)
add_executable(vantorprint host/main.cpp)
target_link_libraries(vantorprint PRIVATE vantorprint_host)
add_dependencies(vantorprint VNTRPRNT OSTSOCK)

# The export record layout check, as the 32-bit Windows host compiles the record.
add_executable(export_record_layout tests/abi32/ExportRecordLayout.cpp)
target_include_directories(export_record_layout PRIVATE ${CMAKE_SOURCE_DIR})

# The help pages beside the module, where its Help buttons look for them (as on Linux).
file(GLOB VANTOR_HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*.html)
add_custom_target(vantor_help_pages ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VANTOR_HELP_PAGES} ${CMAKE_BINARY_DIR}/bin
  DEPENDS ${VANTOR_HELP_PAGES} VERBATIM)
add_dependencies(VNTRPRNT vantor_help_pages)
