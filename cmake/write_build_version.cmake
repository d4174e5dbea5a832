# Run at every build (cmake -P): writes the build's texts into OUTPUT when they changed.
# Inputs: SOURCE_DIR, VERSION, OUTPUT.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=10 HEAD
                OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR revision STREQUAL "")
  set(revision "0")
endif()
string(TIMESTAMP built "%Y-%m-%d - %H:%M:%S")
set(text "// Generated at build time by cmake/write_build_version.cmake; do not edit.
#include \"pkg_core/this_build.hpp\"

VXBuildVersion ThisBuild::version(const std::string& packageName) {
  return VXBuildVersion{packageName, \"Build ${built}\", \"Revision ${revision}\", \"Version ${VERSION}\"};
}
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
