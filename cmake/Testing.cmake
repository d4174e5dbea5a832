# kv_add_test(<name> LABELS <unit|gui|pdf|e2e>... SOURCES ... [LIBS ...] [TIMEOUT s])
# One GoogleTest executable run by CTest. The shared main pins TZ and LC_ALL. GUI tests run under
# their own Xvfb server (cmake/run_under_xvfb.sh: the server picks a free display number, so no
# race for one) and one at a time, so that pointer and focus stay theirs.
if(KV_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

function(kv_add_test name)
  if(NOT KV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;SOURCES;LIBS" ${ARGN})
  if(NOT T_LABELS)
    message(FATAL_ERROR "kv_add_test(${name}): LABELS is required")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kv_test_support GTest::gtest GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if("gui" IN_LIST T_LABELS)
    add_test(NAME ${name}
      COMMAND ${CMAKE_SOURCE_DIR}/cmake/run_under_xvfb.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xserver)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "KV_BUNDLE_DIR=${KV_BUNDLE_DIR};KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
