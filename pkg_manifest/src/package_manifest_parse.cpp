/*
 * Turns YAML text into manifest entries. parse loads the text and hands the root map to readAll,
 * which runs the section readers in a fixed order. Readers fetch their value by the entry's key
 * and record that key in parsed_, so parse can afterwards copy the root keys left over into
 * unparsed. A reader throws when a value has the wrong shape; parse catches this, prints it and
 * returns the manifest with what was filled until then.
 */
#include "package_manifest_parse.hpp"

#include <iostream>

#include "pkg_core/not_implemented_exception.hpp"
#include "pkg_core/vx_exception.hpp"
#include "yaml_values.hpp"

using YamlValues::isText;

namespace {

// IsDefined has to come first: yaml-cpp throws when the node of an absent key is asked for its
// type.
bool isNull(const YAML::Node& node) { return !node.IsDefined() || node.IsNull(); }

// A text, or nothing for null; anything else is an error naming the key.
std::optional<std::string> textOrNull(const YAML::Node& node, const std::string& key) {
  if (isNull(node)) return std::nullopt;
  if (!isText(node)) throw vx::FormatException("\"" + key + "\" is not a text.");
  return node.Scalar();
}

// The strict counterpart of textOrNull: an absent or null value is an error here too, so callers
// use it for keys that must be there.
std::string text(const YAML::Node& node, const std::string& key) {
  if (!isNull(node) && isText(node)) return node.Scalar();
  throw vx::FormatException("\"" + key + "\" is not a text.");
}

void requireList(const YAML::Node& node) {
  if (!node.IsSequence()) throw NotImplementedException();
}

void requireMap(const YAML::Node& node) {
  if (!node.IsMap()) throw NotImplementedException();
}

// Items that are no text are skipped without an error, so a list of "a", a map and "c" gives "a"
// and "c". readToolkit relies on this to pick the plain paths out of a mixed asset list.
std::vector<std::string> textItems(const YAML::Node& list) {
  std::vector<std::string> items;
  for (const auto& item : list) {
    if (isText(item)) items.push_back(item.Scalar());
  }
  return items;
}

// The text value of `key` in a map, or nothing when absent or null.
std::optional<std::string> entryText(const YAML::Node& map, const std::string& key) {
  return textOrNull(map[key], key);
}

// An absent key leaves the flag unset, which differs from false. A value that is there gives true
// only when its text form is exactly "true".
void setFlag(KeyValue<bool>& entry, const YAML::Node& map) {
  const YAML::Node value = map[entry.key];
  if (value.IsDefined()) entry.value = YamlValues::textForm(value) == "true";
}

// The forms are tried in a fixed order and the first match wins: a plain constraint text, then the
// keys hosted, path, sdk, git and a bare url. A map with none of these keys ends the whole
// reading, not just this dependency.
Dependency readDependency(const std::string& name, const YAML::Node& value) {
  if (isText(value)) {
    HostedDependency d(name);
    d.value = VersionConstraint::parse(value.Scalar());
    return d;
  }
  if (!value.IsMap()) throw NotImplementedException();
  if (value["hosted"].IsDefined()) {
    HostedDependency d(name);
    const YAML::Node hosted = value["hosted"];
    if (hosted.IsMap()) {
      d.hosted.value = Uri::tryParse(text(hosted["url"], "url"));
      const YAML::Node inner = hosted["version"];
      // A version inside the hosted map wins over the one beside it; the outer one is read, and
      // then required, only when the inner one is absent or null.
      d.value = VersionConstraint::parse(isNull(inner) ? text(value["version"], "version")
                                                       : text(inner, "version"));
    } else if (isText(hosted)) {
      d.hosted.value = Uri::tryParse(hosted.Scalar());
      d.value = VersionConstraint::parse(text(value["version"], "version"));
    } else {
      throw NotImplementedException();
    }
    return d;
  }
  // A path next to a url is the folder inside a git repository, so a map with url and path passes
  // this test and becomes a git dependency at the end.
  if (value["path"].IsDefined() && !value["url"].IsDefined()) {
    PathDependency d(name);
    d.value = Uri::tryParse(text(value["path"], "path"));
    return d;
  }
  if (value["sdk"].IsDefined()) {
    SdkDependency d(name);
    d.value = entryText(value, "sdk");
    return d;
  }
  // The map argument is the node that holds ref and path: the inner map when git is itself a map,
  // otherwise the dependency's own map, where they stand beside the url.
  const auto git = [&](const YAML::Node& map, const std::string& url) {
    GitDependency d(name);
    d.value = Uri::tryParse(url);
    d.ref.value = entryText(map, "ref");
    d.path.value = entryText(map, "path");
    return d;
  };
  if (value["git"].IsDefined()) {
    const YAML::Node g = value["git"];
    if (g.IsMap()) return git(g, text(g["url"], "url"));
    if (isText(g)) return git(value, g.Scalar());
    throw NotImplementedException();
  }
  if (value["url"].IsDefined()) return git(value, text(value["url"], "url"));
  throw NotImplementedException();
}

}  // namespace

VXPackageManifest& PackageManifestParse::parse(const std::string& yaml) {
  try {
    const YAML::Node root = YAML::Load(yaml);
    // Empty input loads as null and also ends here: nothing is printed, and not even the default
    // version is set.
    if (!root.IsMap()) return manifest_;
    readAll(root);
    // Reached only when no reader threw; after an error the unknown keys are not collected.
    manifest_.unparsed.clear();
    for (const auto& entry : root) {
      if (!isText(entry.first)) continue;
      const std::string key = entry.first.Scalar();
      if (parsed_.count(key) == 0) manifest_.unparsed.emplace_back(key, entry.second);
    }
  } catch (const std::exception& e) {
    // Catches the errors of yaml-cpp for malformed text as well as those thrown by the readers,
    // since both derive from std::exception.
    std::cerr << manifest_.directory.string() << "\n" << e.what() << std::endl;
  }
  return manifest_;
}

YAML::Node PackageManifestParse::take(const YAML::Node& root, const std::string& key) {
  // The root is const, so looking up an absent key gives an undefined node and adds nothing to the
  // map.
  const YAML::Node value = root[key];
  if (value.IsDefined()) parsed_.insert(key);
  return value;
}

void PackageManifestParse::readAll(const YAML::Node& root) {
  // The order decides what survives an error: with "topics: x", which is no list, name and
  // dependencies are already filled, while the toolkit and msix sections further down stay
  // untouched.
  auto& m = manifest_;
  readText(root, m.name);
  readVersion(root);
  readText(root, m.description);
  readEnvironment(root);
  readUri(root, m.publish_to);
  readUri(root, m.homepage);
  readUri(root, m.repository);
  readUri(root, m.issue_tracker);
  readUri(root, m.documentation);
  readUriList(root, m.funding);
  readDependencies(root, m.dependencies);
  readDependencies(root, m.dev_dependencies);
  readDependencies(root, m.dependency_overrides);
  readExecutables(root);
  readPlatforms(root);
  readUriList(root, m.false_secrets);
  readScreenshots(root);
  readTextList(root, m.topics);
  readTextList(root, m.ignored_advisories);
  readTextList(root, m.vx_package_authors);
  readText(root, m.vx_status);
  readToolkit(root);
  readTextList(root, m.vx_formatting);
  readMsixConfig(root);
  readDependencies(root, m.vx_dependencies);
  readDependencies(root, m.vx_dev_dependencies);
  readDependencies(root, m.vx_dependency_overrides);
  for (auto* list :
       {&m.vx_after_analyze, &m.vx_after_generate, &m.vx_after_get, &m.vx_after_make,
        &m.vx_before_analyze, &m.vx_before_generate, &m.vx_before_get, &m.vx_before_make}) {
    readTextList(root, *list);
  }
}

void PackageManifestParse::readText(const YAML::Node& root, KeyValue<std::string>& entry) {
  const YAML::Node value = take(root, entry.key);
  // An absent key keeps the entry as it is, while an explicit null clears its value.
  if (value.IsDefined()) entry.value = textOrNull(value, entry.key);
}

void PackageManifestParse::readUri(const YAML::Node& root, KeyValue<Uri>& entry) {
  const YAML::Node value = take(root, entry.key);
  if (!value.IsDefined()) return;
  // A null is read as an empty text. A text that tryParse refuses leaves the entry without a value
  // and does not stop the reading, but a list or map here does.
  entry.value = Uri::tryParse(textOrNull(value, entry.key).value_or(""));
}

// Absent and null both become 0.0.0, so after this step a parsed manifest has a version and
// getInstallerFile does not fail for lack of one. The key is marked by hand because the default
// applies even where take would find nothing.
void PackageManifestParse::readVersion(const YAML::Node& root) {
  const YAML::Node value = root["version"];
  parsed_.insert("version");
  manifest_.version.value = SemanticVersion::parse(
      value.IsDefined() ? textOrNull(value, "version").value_or("0.0.0") : "0.0.0");
}

void PackageManifestParse::readEnvironment(const YAML::Node& root) {
  const YAML::Node value = take(root, Environment::kKey);
  if (!value.IsDefined()) return;
  // A key with nothing behind it is a null and not a map, so it ends the reading here; readToolkit
  // and readDependencies pass over a null instead.
  requireMap(value);
  // Only these two keys are looked up. Others inside the section are dropped, as unparsed holds
  // root keys only.
  for (auto* entry : {&manifest_.environment.sdk, &manifest_.environment.toolkit}) {
    const YAML::Node constraint = value[entry->key];
    if (!isNull(constraint)) entry->value = VersionConstraint::parse(text(constraint, entry->key));
  }
}

void PackageManifestParse::readUriList(const YAML::Node& root, KeyList<Uri>& entry) {
  const YAML::Node value = take(root, entry.key);
  if (!value.IsDefined()) return;
  requireList(value);
  std::vector<Uri> uris;
  for (const auto& item : textItems(value)) {
    // Items that are no URI reference are left out one by one; the rest of the list is kept in its
    // order.
    if (auto uri = Uri::tryParse(item)) uris.push_back(*uri);
  }
  entry.value = std::move(uris);
}

void PackageManifestParse::readTextList(const YAML::Node& root, KeyList<std::string>& entry) {
  const YAML::Node value = take(root, entry.key);
  if (!value.IsDefined()) return;
  requireList(value);
  // An empty list still sets a value, which keeps it apart from an absent key.
  entry.value = textItems(value);
}

void PackageManifestParse::readExecutables(const YAML::Node& root) {
  const YAML::Node value = take(root, "executables");
  if (!value.IsDefined()) return;
  std::vector<Executable> executables;
  // Two shapes are accepted: a list of maps, or one map from name to script. Both "- demo: main"
  // and "demo: main" give the key "demo" with the value "main"; a null script leaves the value
  // unset.
  if (value.IsSequence()) {
    for (const auto& item : value) {
      // An empty map has no first entry, so begin() below must not be dereferenced for it. From a
      // larger map only the first entry is used.
      if (!item.IsMap() || item.size() == 0) continue;
      const auto first = *item.begin();
      Executable e(text(first.first, "executables"));
      e.value = textOrNull(first.second, e.key);
      executables.push_back(std::move(e));
    }
  } else if (value.IsMap()) {
    for (const auto& entry : value) {
      if (!isText(entry.first)) continue;
      Executable e(entry.first.Scalar());
      e.value = textOrNull(entry.second, e.key);
      executables.push_back(std::move(e));
    }
  } else {
    throw NotImplementedException();
  }
  manifest_.executables.value = std::move(executables);
}

void PackageManifestParse::readPlatforms(const YAML::Node& root) {
  const YAML::Node value = take(root, "platforms");
  if (!value.IsDefined()) return;
  std::vector<TargetPlatform> platforms;
  if (value.IsMap()) {
    // Only the keys count in the map form; whatever stands behind a platform name is dropped.
    for (const auto& entry : value) {
      if (isText(entry.first)) platforms.emplace_back(entry.first.Scalar());
    }
  } else if (value.IsSequence()) {
    for (const auto& item : textItems(value)) platforms.emplace_back(item);
  } else {
    throw NotImplementedException();
  }
  manifest_.platforms.value = std::move(platforms);
}

void PackageManifestParse::readScreenshots(const YAML::Node& root) {
  const YAML::Node value = take(root, "screenshots");
  if (!value.IsDefined()) return;
  requireList(value);
  std::vector<Screenshot> screenshots;
  for (const auto& item : value) {
    if (!item.IsMap()) continue;
    Screenshot s;
    s.description.value = entryText(item, "description");
    // The path is required: a screenshot without one ends the reading, while a missing description
    // is accepted. A path that is text but no URI leaves it unset.
    s.path.value = Uri::tryParse(text(item["path"], "path"));
    screenshots.push_back(std::move(s));
  }
  manifest_.screenshots.value = std::move(screenshots);
}

void PackageManifestParse::readToolkit(const YAML::Node& root) {
  const YAML::Node value = take(root, ToolkitSection::kKey);
  if (isNull(value)) return;
  requireMap(value);
  auto& section = manifest_.toolkit;
  setFlag(section.usesMaterialDesign, value);
  setFlag(section.generate, value);

  const YAML::Node assets = value["assets"];
  if (assets.IsDefined()) {
    requireList(assets);
    std::vector<Uri> plain;
    // The asset list is walked twice because it mixes two kinds: this pass takes the plain paths,
    // the next one the maps with a path and platforms.
    for (const auto& item : textItems(assets)) {
      if (auto uri = Uri::tryParse(item)) plain.push_back(*uri);
    }
    section.assets.value = std::move(plain);
    // Records that a map was seen even if none was complete enough to keep, so platformAssets is
    // then set to an empty list and stays unset for a list of plain paths.
    bool anyMap = false;
    std::vector<PlatformAsset> platformAssets;
    for (const auto& item : assets) {
      if (!item.IsMap()) continue;
      anyMap = true;
      PlatformAsset asset;
      if (item["path"].IsDefined()) asset.path.value = entryText(item, "path");
      if (item["platforms"].IsDefined()) {
        const YAML::Node platforms = item["platforms"];
        // Platforms given as anything but a list count as an empty list, not as an error.
        asset.platforms.value =
            platforms.IsSequence() ? textItems(platforms) : std::vector<std::string>{};
      }
      if (asset.isPresent()) platformAssets.push_back(std::move(asset));
    }
    if (anyMap) section.platformAssets.value = std::move(platformAssets);
  }

  const YAML::Node fonts = value["fonts"];
  if (fonts.IsDefined()) {
    requireList(fonts);
    std::vector<FontFamily> families;
    for (const auto& item : fonts) {
      // An item that is no map ends the reading, unlike a font file below, which is skipped. A
      // family without a name is skipped too.
      requireMap(item);
      if (!item["family"].IsDefined()) continue;
      FontFamily family;
      family.family.value = entryText(item, "family");
      const YAML::Node files = item["fonts"];
      if (files.IsDefined()) {
        requireList(files);
        std::vector<FontAsset> assets;
        for (const auto& file : files) {
          if (!file.IsMap()) continue;
          FontAsset asset;
          asset.asset.value = Uri::tryParse(textOrNull(file["asset"], "asset").value_or(""));
          // The text form is stored because a weight such as 700 is usually written as a bare
          // number; both entries are looked up under their own key.
          for (auto* entry : {&asset.style, &asset.weight}) {
            const YAML::Node v = file[entry->key];
            if (!isNull(v)) entry->value = YamlValues::textForm(v);
          }
          assets.push_back(std::move(asset));
        }
        family.fonts.value = std::move(assets);
      }
      families.push_back(std::move(family));
    }
    section.fonts.value = std::move(families);
  }
}

void PackageManifestParse::readMsixConfig(const YAML::Node& root) {
  const YAML::Node value = take(root, MsixConfig::kKey);
  if (!value.IsDefined()) return;
  requireMap(value);
  auto& c = manifest_.msix_config;
  for (auto* entry : {&c.display_name, &c.publisher_display_name, &c.identity_name, &c.msix_version,
                      &c.logo_path, &c.output_path, &c.output_name, &c.certificate_path,
                      &c.certificate_password, &c.capabilities}) {
    // Each entry carries the key it is read from, so a new text setting needs an entry in this
    // list and in the matching one in toJson.
    if (value[entry->key].IsDefined()) entry->value = entryText(value, entry->key);
  }
  setFlag(c.install_certificate, value);
}

void PackageManifestParse::readDependencies(const YAML::Node& root, Dependencies& entry) {
  const YAML::Node value = take(root, entry.key);
  // A section with nothing behind its key counts as having no dependencies.
  if (isNull(value)) return;
  requireMap(value);
  std::vector<Dependency> list;
  for (const auto& item : value) {
    // A name with nothing behind it is dropped, so no dependency without a constraint arises from
    // it.
    if (isNull(item.second)) continue;
    list.push_back(readDependency(YamlValues::textForm(item.first), item.second));
  }
  // An empty section leaves the entry as it was instead of setting an empty list.
  if (!list.empty()) entry.value = std::move(list);
}
