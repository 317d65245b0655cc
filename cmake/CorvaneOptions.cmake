# Warnings, sanitizers and small helpers shared by every target.

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                       -Wconversion -Wno-sign-conversion)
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

# corvane_library(NAME SOURCES ... DEPS ...): a static library of the core with the
# project's warnings; its headers are included as "folder/file.h" from src/ or sim/.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_DEPS})
endfunction()

# corvane_test(NAME SOURCES ... DEPS ... [LABELS ...]): one GoogleTest program, one ctest entry.
function(corvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE corvane_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# corvane_bench(NAME SOURCES ... DEPS ...): one Google Benchmark program (not a test).
function(corvane_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE corvane_options ${ARG_DEPS} benchmark::benchmark)
endfunction()
