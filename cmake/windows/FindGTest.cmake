# The Windows build compiles GoogleTest from Debian's sources (cmake/WindowsBuild.cmake); this
# module only tells find_package(GTest) that its targets are there.
if(TARGET GTest::gtest AND TARGET GTest::gmock AND TARGET GTest::gtest_main)
  set(GTest_FOUND TRUE)
  set(GTEST_FOUND TRUE)
else()
  set(GTest_FOUND FALSE)
endif()
