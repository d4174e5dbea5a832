/*
 * Builds manifests from YAML text and derives installer file names from them. fromString leaves
 * the reading to PackageManifestParse; getInstallerFile needs a name and a version before it looks
 * at the type.
 */
#include "pkg_manifest/vx_package_manifest.hpp"

#include "package_manifest_parse.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_local_services/cpu_architecture_service.hpp"

namespace {

std::string replaceAll(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

bool isArm64Machine() {
  // The architecture is asked for only when the service reports itself present; otherwise the
  // machine counts as not arm64.
  auto& service = CpuArchitectureService::instance();
  return service.isPresent() && service.getCpuArchitecture() == CpuArchitecture::arm64;
}

}  // namespace

VXPackageManifest::VXPackageManifest(std::filesystem::path directory)
    : directory(std::move(directory)) {}

VXPackageManifest VXPackageManifest::fromString(const std::string& yaml) {
  VXPackageManifest manifest(".");
  PackageManifestParse(manifest).parse(yaml);
  return manifest;
}

std::filesystem::path VXPackageManifest::getInstallerFile(InstallerType type) const {
  if (!name.value) throw vx::StateError("The manifest has no name.");
  if (!version.value) throw vx::StateError("The manifest has no version.");
  const std::string& n = *name.value;
  const std::string v = version.value->text();
  switch (type) {
    case InstallerType::apk:
      // Underscores separate the parts of a Debian file name, so those in the name become hyphens;
      // the apk name follows the same pattern. "my_app" at 1.2.3 gives "my-app_1.2.3.apk" and
      // "my-app_1.2.3_all.deb".
      return replaceAll(n, '_', '-') + "_" + v + ".apk";
    case InstallerType::deb:
      return replaceAll(n, '_', '-') + "_" + v + "_all.deb";
    case InstallerType::dmg:
    case InstallerType::dmgAlt: {
      // Disk images are named after the description, not the package name, so only they need it.
      // Both disk image types get the same file name.
      if (!description.value) throw vx::StateError("The manifest has no description.");
      const std::string installer = isArm64Machine() ? " Installer (arm64)-" : " Installer-";
      return StringExtension::removeTrailing(*description.value, ".") + installer + v + ".dmg";
    }
    case InstallerType::exe:
      return n + "-" + v + ".exe";
    case InstallerType::msix:
      return n + "-" + std::to_string(version.value->major()) + "." +
             std::to_string(version.value->minor()) + "." + std::to_string(version.value->patch()) +
             ".0.msix";
    case InstallerType::zip:
      return n + "_" + v + ".zip";
  }
  return {};
}
