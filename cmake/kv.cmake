# Shared compile settings: narrow literals are Shift-JIS, as in the data.
add_library(kv_options INTERFACE)
target_compile_options(kv_options INTERFACE
  -Wall -Wextra
  # A reference or pointer to a packed field may be misaligned: read it by value.
  -Werror=address-of-packed-member
  $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8 -fexec-charset=CP932>)
target_include_directories(kv_options INTERFACE
  ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/src
  ${CMAKE_SOURCE_DIR}/include)

# kv_library(name dir...): a static library of every .cpp in the folders but a program's main.cpp.
function(kv_library name)
  set(srcs)
  foreach(dir ${ARGN})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(FILTER s EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC kv_options)
endfunction()

# kv_test(name dir libs...): one GoogleTest program per test folder, run in the runtime folder
# with SDL's headless drivers.
function(kv_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # The per-test temporary folder.
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_home.cpp)
  if(KV_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/keep_loaded.cpp)
    target_compile_definitions(${name} PRIVATE KV_SANITIZE_BUILD=1)
  else()
    # Names in the stack a crash prints.
    target_link_options(${name} PRIVATE -rdynamic)
  endif()
  if(NOT name STREQUAL "test_platform")
    target_compile_definitions(${name} PRIVATE KV_TEST_ENGINE=1)
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock kv_options)
  # The test macros expand to an if/else of their own, so an expectation under a bare if warns.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  target_compile_definitions(${name} PRIVATE KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KV_RUNTIME_DIR="${KV_RUNTIME_DIR}")
  # A list-valued ENVIRONMENT does not survive gtest_discover_tests (only its first entry is
  # set), so the variables come through a launcher.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1)
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${KV_RUNTIME_DIR}
    PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED kv_runtime
    DISCOVERY_TIMEOUT 60)
endfunction()
