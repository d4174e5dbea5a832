/*
 * Turns an installer type into a display name or its code spelling, and picks the type that
 * belongs to a platform name.
 */
#include "pkg_manifest/installer_type.hpp"

namespace InstallerTypes {

// Names are compared exactly, case included; a name that matches none of the three, an empty one
// too, gives deb.
InstallerType fromPlatform(const std::string& platform) {
  if (platform == "mobile") return InstallerType::apk;
  if (platform == "console") return InstallerType::exe;
  if (platform == "web") return InstallerType::zip;
  return InstallerType::deb;
}

std::string label(InstallerType type) {
  switch (type) {
    case InstallerType::apk:
      return "Android";
    case InstallerType::deb:
      return "Linux";
    case InstallerType::dmg:
      return "macOS";
    case InstallerType::dmgAlt:
      return "macOS (alternative)";
    case InstallerType::exe:
      return "Console";
    case InstallerType::msix:
      return "Windows";
    case InstallerType::zip:
      return "Web";
  }
  // Each listed case returns above, so only a value outside the enumerators, such as one cast from
  // a number, gets here.
  return "";
}

}  // namespace InstallerTypes

std::string toString(InstallerType type) {
  switch (type) {
    case InstallerType::apk:
      return "InstallerType.apk";
    case InstallerType::deb:
      return "InstallerType.deb";
    case InstallerType::dmg:
      return "InstallerType.dmg";
    case InstallerType::dmgAlt:
      return "InstallerType.dmgAlt";
    case InstallerType::exe:
      return "InstallerType.exe";
    case InstallerType::msix:
      return "InstallerType.msix";
    case InstallerType::zip:
      return "InstallerType.zip";
  }
  return "";
}
