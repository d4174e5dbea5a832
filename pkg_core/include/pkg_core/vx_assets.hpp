#pragma once

#include <filesystem>
#include <string>

// Where the bundle keeps the assets packaged with the code: <bundle>/data/assets. The bundle is
// the folder of the running program, or $KV_BUNDLE_DIR when set (tests run from the build tree).
namespace VXAssets {

std::filesystem::path folder();
// A package's own assets: folder()/packages/<package>.
std::filesystem::path packageFolder(const std::string& package);

}  // namespace VXAssets
