# Warnings, sanitizers and small helpers shared by every target.

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                       -Wconversion -Wno-sign-conversion -Wsuggest-override)
if(CORVANE_WERROR)
  target_compile_options(corvane_options INTERFACE -Werror)
endif()

if(CORVANE_SANITIZE STREQUAL "address+undefined")
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
elseif(CORVANE_SANITIZE STREQUAL "thread")
  target_compile_options(corvane_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(corvane_options INTERFACE -fsanitize=thread)
elseif(NOT CORVANE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown CORVANE_SANITIZE value '${CORVANE_SANITIZE}'")
endif()

find_package(Threads REQUIRED)

# corvane_part(VAR FOUND WHAT): turns the switch VAR (ON, OFF or AUTO) into ON or OFF for the
# rest of the build. AUTO is ON when FOUND holds, else OFF, said once with what installs it.
function(corvane_part var found what)
  if(NOT "${${var}}" STREQUAL "AUTO")
    return()
  endif()
  if(${found})
    set(${var} ON PARENT_SCOPE)
  else()
    set(${var} OFF PARENT_SCOPE)
    message(STATUS "${what} not installed: building without it (scripts/setup --all installs it)")
  endif()
endfunction()

# The desktop backend built beside the simulated one: X11 on Linux.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  if(CORVANE_X11 STREQUAL "AUTO")
    find_package(X11 QUIET)
    set(x11_found OFF)
    if(X11_FOUND AND X11_Xext_FOUND AND X11_XShm_FOUND AND X11_Xtst_FOUND)
      set(x11_found ON)
    endif()
    corvane_part(CORVANE_X11 x11_found "libX11, libXext and libXtst (the X11 backend)")
  endif()
else()
  set(CORVANE_X11 OFF)
endif()
if(CORVANE_GUI STREQUAL "AUTO")
  find_package(Qt6 QUIET COMPONENTS Widgets Multimedia)
  corvane_part(CORVANE_GUI Qt6_FOUND "Qt 6 (the desktop program)")
endif()
if(CORVANE_TESTS STREQUAL "AUTO")
  if(CMAKE_CROSSCOMPILING)
    set(tests_found ON)  # the Windows build compiles GoogleTest from its sources
  else()
    find_package(GTest QUIET)
    find_package(Python3 QUIET COMPONENTS Interpreter)
    set(tests_found OFF)
    if(GTest_FOUND AND Python3_FOUND)
      set(tests_found ON)
    endif()
  endif()
  corvane_part(CORVANE_TESTS tests_found "GoogleTest (the tests)")
endif()
if(CORVANE_BENCH STREQUAL "AUTO")
  find_package(benchmark QUIET)
  corvane_part(CORVANE_BENCH benchmark_FOUND "Google Benchmark (the benchmarks)")
endif()

# The practice server (cpp-httplib): Debian's library on Linux; the Windows build compiles the
# header-only form from Debian's sources (cmake/WindowsBuild.cmake).
set(CORVANE_PRACTICE_SERVER ON)

# corvane_library(NAME SOURCES ... DEPS ...): a static library of the core with the
# project's warnings; its headers are included as "folder/file.h" from src/ or sim/.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_DEPS})
endfunction()

# corvane_test(NAME SOURCES ... DEPS ... LABELS ... [TIMEOUT SECONDS] [ENVIRONMENT VAR=VALUE ...]):
# one GoogleTest program, one ctest entry per test case (listed when ctest runs, so listing
# does not slow the build; the listing runs without the ENVIRONMENT, which the cases get), each
# with the program's labels: unit, integration, x11, gui, slow; threads for the programs that the
# ThreadSanitizer build runs. corvane_unit_tests and corvane_tsan_tests build just the
# programs labelled unit and threads.
include(GoogleTest)
add_custom_target(corvane_unit_tests)
add_custom_target(corvane_tsan_tests)
function(corvane_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABELS)
    message(FATAL_ERROR "corvane_test(${name}): give the program's LABELS (unit, integration, x11, gui, slow)")
  endif()
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE corvane_options corvane_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} EXTRA_ARGS --gtest_brief=1 DISCOVERY_MODE PRE_TEST TEST_LIST ${name}_TESTS)
  # The labels (a list, which the discovery's PROPERTIES would split) and the time limit go
  # on the listed cases by a script that ctest runs after the listing.
  set(props "LABELS [==[${ARG_LABELS}]==]")
  if(ARG_TIMEOUT)
    string(APPEND props " TIMEOUT ${ARG_TIMEOUT}")
  endif()
  if(ARG_ENVIRONMENT)
    string(APPEND props " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]")
  endif()
  # The tests on the real Windows desktop (one display, one mouse, one foreground window under
  # Wine) take it in turns; the other tests still run beside them.
  if("windows-desktop" IN_LIST ARG_LABELS)
    string(APPEND props " RESOURCE_LOCK windows-desktop")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${props})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  if("unit" IN_LIST ARG_LABELS)
    add_dependencies(corvane_unit_tests ${name})
  endif()
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(corvane_tsan_tests ${name})
  endif()
endfunction()

# corvane_check(NAME COMMAND ... LABELS ...): a test that is not a GoogleTest program.
function(corvane_check name)
  cmake_parse_arguments(ARG "" "" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# corvane_bench(NAME SOURCES ... DEPS ...): one Google Benchmark program (not a test).
function(corvane_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE corvane_options ${ARG_DEPS} benchmark::benchmark)
endfunction()
