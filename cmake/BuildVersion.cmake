# kv_build_version: the build's own VXBuildVersion (ThisBuild::version), written at every build
# from the git revision, the time of the build and the project's version.
set(KV_BUILD_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/kv/this_build.cpp)
add_custom_target(kv_build_version_text
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${KV_BUILD_VERSION_SOURCE} -P ${CMAKE_SOURCE_DIR}/cmake/write_build_version.cmake
  BYPRODUCTS ${KV_BUILD_VERSION_SOURCE}
  COMMENT "Build version")
add_library(kv_build_version STATIC ${KV_BUILD_VERSION_SOURCE})
add_dependencies(kv_build_version kv_build_version_text)
target_link_libraries(kv_build_version PUBLIC pkg_core)
