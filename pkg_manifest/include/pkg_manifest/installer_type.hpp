#pragma once

#include <string>

// The kinds of installer file a package publishes.
enum class InstallerType { apk, deb, dmg, dmgAlt, exe, msix, zip };

namespace InstallerTypes {

// "mobile": apk, "console": exe, "web": zip; anything else (the desktop too): deb.
InstallerType fromPlatform(const std::string& platform = "");
// The platform label ("Linux", ...).
std::string label(InstallerType type);

}  // namespace InstallerTypes

// "InstallerType." followed by the member's name.
std::string toString(InstallerType type);
