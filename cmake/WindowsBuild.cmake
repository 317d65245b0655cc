# What the Windows cross-build needs besides the toolchain file: the header-only packages of
# the build machine, PNG decoding without libpng, cpp-httplib and GoogleTest built from
# Debian's sources (GoogleTest's CMake files name the GTest:: targets).

if(NOT WIN32)
  return()
endif()

list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)

# Header-only libraries are the same for every target: take Debian's, each through a folder
# of its own (/usr/include itself would bring the build machine's C library).
if(NOT EXISTS /usr/include/CLI/CLI.hpp)
  message(FATAL_ERROR "CLI11 not found: install libcli11-dev (scripts/setup)")
endif()
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
file(CREATE_LINK /usr/include/CLI ${host_headers}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
find_path(CORVANE_STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CORVANE_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image.h not found: install libstb-dev (scripts/setup)")
endif()

# cpp-httplib for the practice server: Debian's library is built for Linux only, so the
# header-only form from the package's sources (scripts/setup unpacks it), over Winsock.
set(CORVANE_HTTPLIB_SOURCE /usr/src/cpp-httplib CACHE PATH "cpp-httplib's header-only sources for Windows")
if(NOT EXISTS ${CORVANE_HTTPLIB_SOURCE}/httplib.h)
  message(FATAL_ERROR "cpp-httplib sources not found in ${CORVANE_HTTPLIB_SOURCE}: run scripts/setup")
endif()
add_library(corvane_httplib INTERFACE IMPORTED)
target_include_directories(corvane_httplib SYSTEM INTERFACE ${CORVANE_HTTPLIB_SOURCE})
target_link_libraries(corvane_httplib INTERFACE ws2_32)

if(CORVANE_TESTS)
  set(CORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
  if(NOT EXISTS ${CORVANE_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${CORVANE_GOOGLETEST_SOURCE}: install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CORVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
