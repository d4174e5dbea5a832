# Configures the whole tree with KV_BUILD_TESTS=OFF into a fresh folder and asks the generator for
# the complete build plan: the tree must configure, its plan must hold the application, and no
# test program may be left in it.
# cmake -DSOURCE=<tree> -DBINARY=<scratch folder> -P build_without_tests.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DKV_BUILD_TESTS=OFF
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring without tests failed:\n${out}\n${err}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BINARY} -- -t commands
  RESULT_VARIABLE planned OUTPUT_VARIABLE plan ERROR_VARIABLE err)
if(NOT planned EQUAL 0)
  message(FATAL_ERROR "The build plan without tests is broken:\n${plan}\n${err}")
endif()
if(NOT plan MATCHES "libkovaslip_app\\.so")
  message(FATAL_ERROR "The build plan without tests lacks the application:\n${plan}")
endif()
if(plan MATCHES "-o [^ ]*_tests( |$)")
  message(FATAL_ERROR "The build plan without tests still links test programs:\n${plan}")
endif()
file(REMOVE_RECURSE ${BINARY})
