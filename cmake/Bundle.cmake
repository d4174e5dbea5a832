# The relocatable bundle: build/bundle/{kovaslip, lib/, data/}.
set(KV_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundle)
set(KV_BUNDLE_LIB_DIR ${KV_BUNDLE_DIR}/lib)
set(KV_ASSETS_DIR ${KV_BUNDLE_DIR}/data/assets)
set(KV_PDFLIB_PACKAGE_DIR ${KV_ASSETS_DIR}/packages/pkg_pdflib)
set(KV_PDFLIB_ENGINE_DIR ${KV_PDFLIB_PACKAGE_DIR}/bin/pdflib/linux/java_10_0_0)
set(KV_PDFLIB_FONTS_DIR ${KV_PDFLIB_PACKAGE_DIR}/bin/fonts)
file(MAKE_DIRECTORY ${KV_BUNDLE_LIB_DIR} ${KV_PDFLIB_ENGINE_DIR} ${KV_PDFLIB_FONTS_DIR})

# kv_bundle_library(target): a shared library of ours that lives in bundle/lib.
function(kv_bundle_library target)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${KV_BUNDLE_LIB_DIR}
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
endfunction()

# The three fonts a run needs, taken from Debian's font packages at build time. Liberation Sans
# is metric-compatible with Arial and stands in for it under the names the documents ask for.
# The DejaVu fonts are the engine's fallback for characters a chosen font lacks (Latin Extended,
# Greek, Cyrillic); DejaVu Sans Mono has Vera Mono's widths, so lists keep their columns.
set(kv_font_copies
  "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf|VeraMono.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|Arial.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf|Arial Bold.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|DejaVuSans.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|DejaVuSans-Bold.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf|DejaVuSansMono.ttf")
set(kv_font_outputs)
foreach(pair IN LISTS kv_font_copies)
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 src)
  list(GET parts 1 name)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "Font ${src} is missing: run scripts/install-deps")
  endif()
  add_custom_command(OUTPUT "${KV_PDFLIB_FONTS_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy ${src} "${KV_PDFLIB_FONTS_DIR}/${name}"
    DEPENDS ${src} VERBATIM)
  list(APPEND kv_font_outputs "${KV_PDFLIB_FONTS_DIR}/${name}")
endforeach()
add_custom_target(kv_bundle_fonts ALL DEPENDS ${kv_font_outputs})
