# The Windows build takes Debian's header-only CLI11 from the build machine; the target is
# made by cmake/WindowsBuild.cmake without putting all of /usr/include on the include path.
set(CLI11_FOUND TRUE)
