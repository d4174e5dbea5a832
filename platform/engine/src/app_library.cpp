/*
 * Loads the application's shared library and hands control to it, checking both exported symbols
 * and the ABI number before the entry gets the engine pointer.
 */
#include "app_library.hpp"

#include <dlfcn.h>

#include <stdexcept>

#include "vxengine/vx_engine.hpp"

namespace AppLibrary {

GtkWidget* start(const std::string& path, VxEngine& engine) {
  // RTLD_NOW makes a missing symbol fail here, as a readable error, instead of at its first call
  // later on.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    throw std::runtime_error("Cannot load the application library: " +
                             std::string(reason != nullptr ? reason : path));
  }
  auto abiVersion = reinterpret_cast<VxAppAbiVersionFn>(dlsym(handle, "vx_app_abi_version"));
  auto entry = reinterpret_cast<VxAppMainFn>(dlsym(handle, "vx_app_main"));
  if (abiVersion == nullptr || entry == nullptr) {
    throw std::runtime_error(path + " does not export vx_app_abi_version and vx_app_main");
  }
  int version = abiVersion();
  if (version != VX_APP_ABI_VERSION) {
    throw std::runtime_error(path + " was built for engine ABI version " + std::to_string(version) +
                             ", this engine has version " + std::to_string(VX_APP_ABI_VERSION));
  }
  GtkWidget* root = entry(&engine);
  if (root == nullptr) throw std::runtime_error(path + ": vx_app_main returned no root widget");
  return root;
}

}  // namespace AppLibrary
