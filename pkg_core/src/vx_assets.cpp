/*
 * Locates asset folders below a bundle folder, which is KV_BUNDLE_DIR when that is set and not
 * empty, otherwise the folder of the running program.
 */
#include "pkg_core/vx_assets.hpp"

#include <cstdlib>

namespace VXAssets {

std::filesystem::path folder() {
  std::filesystem::path bundle;
  if (const char* dir = std::getenv("KV_BUNDLE_DIR"); dir != nullptr && *dir != '\0') {
    bundle = dir;
  } else {
    std::error_code ec;
    bundle = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  }
  return bundle / "data" / "assets";
}

std::filesystem::path packageFolder(const std::string& package) {
  return folder() / "packages" / package;
}

}  // namespace VXAssets
