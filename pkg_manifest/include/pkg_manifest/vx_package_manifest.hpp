#pragma once

#include <yaml-cpp/node/node.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "pkg_manifest/installer_type.hpp"
#include "pkg_manifest/manifest_entries.hpp"

// A package manifest in memory: every known key held by its entry, unknown keys kept aside.
class VXPackageManifest {
 public:
  using Json = nlohmann::ordered_json;

  // An empty manifest for `directory`.
  explicit VXPackageManifest(std::filesystem::path directory);

  // A manifest for the folder "." read from YAML text. Never throws: a reading error is written
  // to standard error (the folder, then the error) and the manifest is returned as far as read.
  static VXPackageManifest fromString(const std::string& yaml);

  // The bare file name of the installer of `type`. Throws vx::StateError when the name or the
  // version (for the disk images also the description) is unset; the disk images ask the CPU
  // architecture service, whose install hint may come out of here.
  std::filesystem::path getInstallerFile(InstallerType type) const;

  // The manifest as plain values, known keys first in a fixed order, then the unknown ones.
  Json toJson() const;
  // toJson written as YAML.
  std::string toString() const;

  std::filesystem::path directory;
  KeyValue<std::string> name{"name"};
  KeyValue<SemanticVersion> version{"version"};
  KeyValue<std::string> description{"description"};
  KeyValue<Uri> publish_to{"publish_to", true};
  KeyValue<Uri> homepage{"homepage", true};
  KeyValue<Uri> repository{"repository", true};
  KeyValue<Uri> issue_tracker{"issue_tracker", true};
  KeyValue<Uri> documentation{"documentation", true};
  KeyList<Uri> funding{"funding", true};
  Environment environment;
  Dependencies dependencies{"dependencies", true};
  Dependencies dev_dependencies{"dev_dependencies", true};
  Dependencies dependency_overrides{"dependency_overrides", true};
  Executables executables{"executables", true};
  Platforms platforms{"platforms", true};
  KeyList<Uri> false_secrets{"false_secrets", true};
  Screenshots screenshots{"screenshots", true};
  KeyList<std::string> topics{"topics", true};
  KeyList<std::string> ignored_advisories{"ignored_advisories", true};
  ToolkitSection toolkit;
  Dependencies vx_dependencies{"vx_dependencies", true};
  Dependencies vx_dev_dependencies{"vx_dev_dependencies", true};
  Dependencies vx_dependency_overrides{"vx_dependency_overrides", true};
  KeyValue<std::string> vx_status{"vx_status", true};
  KeyList<std::string> vx_package_authors{"vx_package_authors", true};
  KeyList<std::string> vx_formatting{"vx_formatting", true};
  KeyList<std::string> vx_after_analyze{"vx_after_analyze", true};
  KeyList<std::string> vx_after_generate{"vx_after_generate", true};
  KeyList<std::string> vx_after_make{"vx_after_make", true};
  KeyList<std::string> vx_after_get{"vx_after_get", true};
  KeyList<std::string> vx_before_analyze{"vx_before_analyze", true};
  KeyList<std::string> vx_before_generate{"vx_before_generate", true};
  KeyList<std::string> vx_before_make{"vx_before_make", true};
  KeyList<std::string> vx_before_get{"vx_before_get", true};
  MsixConfig msix_config;
  // The root keys no reader knows, in their order, with their YAML values unchanged.
  std::vector<std::pair<std::string, YAML::Node>> unparsed;
};
