#pragma once

#include <yaml-cpp/yaml.h>

#include <set>
#include <string>

#include "pkg_manifest/vx_package_manifest.hpp"

// Fills a manifest from YAML text. Unknown keys are kept aside; a known key with a value of the
// wrong shape ends the reading, reported on standard error.
class PackageManifestParse {
 public:
  explicit PackageManifestParse(VXPackageManifest& manifest) : manifest_(manifest) {}

  // Never throws; gives the manifest as far as it was filled.
  VXPackageManifest& parse(const std::string& yaml);

 private:
  void readAll(const YAML::Node& root);
  // The root's value for `key`, marked parsed; an undefined node when the key is absent.
  YAML::Node take(const YAML::Node& root, const std::string& key);

  void readText(const YAML::Node& root, KeyValue<std::string>& entry);
  void readUri(const YAML::Node& root, KeyValue<Uri>& entry);
  void readVersion(const YAML::Node& root);
  void readEnvironment(const YAML::Node& root);
  void readUriList(const YAML::Node& root, KeyList<Uri>& entry);
  void readTextList(const YAML::Node& root, KeyList<std::string>& entry);
  void readExecutables(const YAML::Node& root);
  void readPlatforms(const YAML::Node& root);
  void readScreenshots(const YAML::Node& root);
  void readToolkit(const YAML::Node& root);
  void readMsixConfig(const YAML::Node& root);
  void readDependencies(const YAML::Node& root, Dependencies& entry);

  VXPackageManifest& manifest_;
  std::set<std::string> parsed_;
};
