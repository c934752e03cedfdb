# Run by ctest: cmake -DBUILD=<build directory> -P ctest_list.cmake
# CTest's own list tells the truth: the window's tests, which run inside
# watch_screenshot under a virtual display, are not listed a second time
# (where they would only ever show as skipped).

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir "${BUILD}" OUTPUT_VARIABLE list RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "ctest -N failed with ${code}")
endif()
foreach(suite WatchScreenshot WindowInput WatchRun WindowInset WatchRecord)
  if(list MATCHES ": ${suite}\\.")
    message(FATAL_ERROR "${suite} is listed on its own, though watch_screenshot runs it:\n${list}")
  endif()
endforeach()
