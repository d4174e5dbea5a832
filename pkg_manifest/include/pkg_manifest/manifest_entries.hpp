/*
 * Models the sections and list items of a package manifest as plain structs made of keyed entries.
 * Member initialisers give the entries their keys and mark them optional, so a new struct knows
 * its keys but holds no values. Where a section has isPresent, it reduces its entries to one
 * answer, and the textOf overloads supply the item text that KeyList::toString asks for.
 */
#pragma once

#include <string>

#include "pkg_manifest/dependency.hpp"
#include "pkg_manifest/key_value.hpp"

// A platform the package supports; only its name (the key) counts.
struct TargetPlatform : KeyValue<std::string> {
  explicit TargetPlatform(std::string name) : KeyValue(std::move(name)) {}
};

// An executable the package provides: its name and the script it runs.
struct Executable : KeyValue<std::string> {
  explicit Executable(std::string name) : KeyValue(std::move(name)) {}
};

using Dependencies = KeyList<Dependency>;
using Executables = KeyList<Executable>;
using Platforms = KeyList<TargetPlatform>;

// The key of the UI toolkit's section and of its constraint in "environment".
inline constexpr const char* kToolkitKey = "toolkit";

// Counts as present even when neither constraint is set.
struct Environment {
  static constexpr const char* kKey = "environment";
  KeyValue<VersionConstraint> sdk{"sdk", true};
  KeyValue<VersionConstraint> toolkit{kToolkitKey, true};
  bool isPresent() const { return true; }
};

// One of the two texts is enough to make it present.
struct Screenshot {
  KeyValue<std::string> description{"description", true};
  KeyValue<Uri> path{"path", true};
  bool isPresent() const { return description.hasText() || path.hasText(); }
};

using Screenshots = KeyList<Screenshot>;

struct PlatformAsset {
  KeyValue<std::string> path{"path", true};
  KeyList<std::string> platforms{"platforms", true};
  // Both parts are needed. The path only has to be set, so an empty path text still counts, while
  // an empty platform list does not.
  bool isPresent() const { return path.value.has_value() && !platforms.isEmpty(); }
};

struct FontAsset {
  KeyValue<Uri> asset{"asset", true};
  KeyValue<std::string> style{"style", true};
  KeyValue<std::string> weight{"weight", true};
};

struct FontFamily {
  KeyValue<std::string> family{"family", true};
  KeyList<FontAsset> fonts{"fonts", true};
};

// Path "a.png" with platform "linux" gives the lines "- path: a.png", "  platforms:" and "  -
// linux". KeyList's template finds these overloads through the argument's type, although they are
// declared after it; they must stay in the same namespace as their structs.
inline std::string textOf(const PlatformAsset& a) {
  return "- " + a.path.toString() + "\n  " + a.platforms.toString();
}
// Unset entries are not left out: with only the asset "a.ttf" the text is "asset: a.ttf, style:
// null, weight: null".
inline std::string textOf(const FontAsset& a) {
  return a.asset.toString() + ", " + a.style.toString() + ", " + a.weight.toString();
}
// The fonts part runs over several lines and ends in a line break, since it comes from
// KeyList::toString.
inline std::string textOf(const FontFamily& f) {
  return f.family.toString() + ", " + f.fonts.toString();
}

struct ToolkitSection {
  static constexpr const char* kKey = kToolkitKey;
  KeyValue<bool> usesMaterialDesign{"uses-material-design", true};
  KeyValue<bool> generate{"generate", true};
  KeyList<Uri> assets{"assets", true};
  // Has the same key as the plain list above, so the key alone does not tell the two apart; the
  // item type does.
  KeyList<PlatformAsset> platformAssets{"assets", true};
  KeyList<FontFamily> fonts{"fonts", true};
};

struct MsixConfig {
  static constexpr const char* kKey = "msix_config";
  KeyValue<std::string> display_name{"display_name", true};
  KeyValue<std::string> publisher_display_name{"publisher_display_name", true};
  KeyValue<std::string> identity_name{"identity_name", true};
  KeyValue<std::string> msix_version{"msix_version", true};
  KeyValue<std::string> logo_path{"logo_path", true};
  KeyValue<std::string> output_path{"output_path", true};
  KeyValue<std::string> output_name{"output_name", true};
  KeyValue<std::string> certificate_path{"certificate_path", true};
  KeyValue<std::string> certificate_password{"certificate_password", true};
  KeyValue<std::string> capabilities{"capabilities", true};
  KeyValue<bool> install_certificate{"install_certificate", true};
  // The display name decides alone: with every other entry filled in but this one empty, the
  // section counts as absent.
  bool isPresent() const { return display_name.hasText(); }
};
