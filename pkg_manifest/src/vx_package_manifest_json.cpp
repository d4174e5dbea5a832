// Writing a manifest back: toJson and its YAML text.
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <sstream>

#include "pkg_manifest/vx_package_manifest.hpp"
#include "yaml_values.hpp"

using Json = VXPackageManifest::Json;

namespace {

// Writes nothing for an entry without a value, so unset keys do not show up as nulls. The value
// goes out in its text form.
template <class T>
void putValue(Json& map, const KeyValue<T>& entry) {
  if (entry.isPresent() && entry.value) map[entry.key] = textOf(*entry.value);
}

// Flags stay JSON booleans; emit then writes them without the quotes it puts around texts.
template <>
void putValue(Json& map, const KeyValue<bool>& entry) {
  if (entry.isPresent() && entry.value) map[entry.key] = *entry.value;
}

// Sorts a copy of the item texts, so the manifest itself keeps the order it was read in.
template <class T>
void putSortedList(Json& map, const KeyList<T>& entry) {
  if (!entry.isPresent()) return;
  std::vector<std::string> items;
  for (const auto& item : *entry.value) items.push_back(textOf(item));
  std::sort(items.begin(), items.end());
  map[entry.key] = items;
}

// Keeps the order of the items, unlike putSortedList; toJson uses it for the lists that run before
// and after a command.
void putList(Json& map, const KeyList<std::string>& entry) {
  if (entry.isPresent()) map[entry.key] = *entry.value;
}

// Writes each kind in a form that readDependency accepts, the shortest one where there is a
// choice. The last branch takes the remaining kind, git, so a new alternative in the variant would
// end up there unless it gets its own branch.
Json dependencyJson(const Dependency& dependency) {
  return std::visit(
      [](const auto& d) -> Json {
        using T = std::decay_t<decltype(d)>;
        Json out = Json::object();
        if constexpr (std::is_same_v<T, HostedDependency>) {
          const std::string constraint = d.value ? d.value->text() : "";
          // Without a host the dependency is just its constraint text, as in "foo: ^1.0.0"; with
          // one it becomes a map of hosted and version.
          if (!d.hosted.hasText()) return constraint;
          out["hosted"] = d.hosted.value->text();
          out["version"] = constraint;
        } else if constexpr (std::is_same_v<T, SdkDependency>) {
          out["sdk"] = d.value ? Json(*d.value) : Json(nullptr);
        } else if constexpr (std::is_same_v<T, PathDependency>) {
          out["path"] = d.value ? d.value->text() : "";
        } else {
          const std::string url = d.value ? d.value->text() : "";
          // A bare url is enough when neither ref nor path is set; otherwise all of them move into
          // a map under git.
          if (!d.ref.hasText() && !d.path.hasText()) {
            out["git"] = url;
          } else {
            Json git = Json::object();
            git["url"] = url;
            putValue(git, d.ref);
            putValue(git, d.path);
            out["git"] = git;
          }
        }
        return out;
      },
      dependency);
}

void putDependencies(Json& map, const Dependencies& entry) {
  if (!entry.isPresent()) return;
  // Pointers are sorted so that the dependencies are neither copied nor reordered in the manifest.
  std::vector<const Dependency*> sorted;
  for (const auto& d : *entry.value) sorted.push_back(&d);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto* a, const auto* b) { return sortKey(*a) < sortKey(*b); });
  Json out = Json::object();
  // The JSON map keeps insertion order, which carries the sorting over to the output. If a name
  // occurs twice, the later one replaces the value at the first one's place.
  for (const auto* d : sorted) out[nameOf(*d)] = dependencyJson(*d);
  map[entry.key] = out;
}

Json toolkitJson(const ToolkitSection& t) {
  Json out = Json::object();
  putValue(out, t.usesMaterialDesign);
  putValue(out, t.generate);
  // Both kinds of asset share one list under "assets", plain paths first and maps after them, so a
  // list that mixed them is written in a new order.
  if (t.assets.isPresent() || t.platformAssets.isPresent()) {
    Json assets = Json::array();
    if (t.assets.value) {
      for (const auto& uri : *t.assets.value) assets.push_back(uri.text());
    }
    if (t.platformAssets.value) {
      for (const auto& asset : *t.platformAssets.value) {
        Json item = Json::object();
        if (asset.isPresent()) {
          item["path"] = *asset.path.value;
          item["platforms"] = *asset.platforms.value;
        }
        assets.push_back(item);
      }
    }
    out["assets"] = assets;
  }
  if (t.fonts.isPresent()) {
    Json fonts = Json::array();
    for (const auto& family : *t.fonts.value) {
      Json item = Json::object();
      if (family.family.value && family.fonts.value) {
        item["family"] = *family.family.value;
        Json files = Json::array();
        for (const auto& font : *family.fonts.value) {
          Json file = Json::object();
          // The style and weight of a font are written only together with its asset.
          if (font.asset.value) {
            file["asset"] = font.asset.value->text();
            putValue(file, font.style);
            putValue(file, font.weight);
          }
          files.push_back(file);
        }
        item["fonts"] = files;
      }
      fonts.push_back(item);
    }
    out["fonts"] = fonts;
  }
  return out;
}

// Walks the value recursively and writes maps and lists in their stored order. It decides nothing
// about key order; that is settled by the time toJson returns.
void emit(YAML::Emitter& out, const Json& value) {
  if (value.is_object()) {
    out << YAML::BeginMap;
    for (const auto& [key, item] : value.items()) {
      out << YAML::Key << key << YAML::Value;
      emit(out, item);
    }
    out << YAML::EndMap;
  } else if (value.is_array()) {
    out << YAML::BeginSeq;
    for (const auto& item : value) emit(out, item);
    out << YAML::EndSeq;
  } else if (value.is_string()) {
    // Each text value is quoted at first; toString then passes the lines through unquote, which
    // decides where the quotes stay.
    out << YAML::DoubleQuoted << value.get<std::string>();
  } else if (value.is_null()) {
    out << YAML::Null;
  } else {
    // What is left are numbers and booleans, written in their JSON spelling.
    out << value.dump();
  }
}

// Quotes are kept only where they matter: a quoted text that starts with ">" or holds a quote.
std::string unquote(const std::string& line) {
  const size_t last = line.find_last_not_of(" \t\r");
  // Only a line that ends in a quote, trailing blanks aside, can lose its quotes.
  if (last == std::string::npos || (line[last] != '"' && line[last] != '\'')) return line;
  const char quote = line[last];
  const size_t first = line.find(quote);
  const size_t second = line.find(quote, first + 1);
  // A single quote character at the end has no partner, so the line stays as it is.
  if (second == std::string::npos) return line;
  const std::string quoted = line.substr(first + 1, second - first - 1);
  // A plain YAML value starting with ">" would be read as a folded block, so a constraint such as
  // ">=3.0.0 <4.0.0" keeps its quotes, as does "it's" with its inner quote.
  if (quoted.rfind('>', 0) == 0 || quoted.find_first_of("\"'") != std::string::npos) return line;
  // For a line holding name: "demo" this puts the part before the quote and demo together, giving
  // name: demo.
  return line.substr(0, first) + quoted;
}

}  // namespace

// The order of the calls is the order of the keys in the output, because ordered_json keeps
// insertion order. Moving a call moves its key in each written manifest.
Json VXPackageManifest::toJson() const {
  Json map = Json::object();
  putValue(map, name);
  putValue(map, version);
  putValue(map, description);
  for (const auto* uri : {&publish_to, &homepage, &repository, &issue_tracker, &documentation}) {
    putValue(map, *uri);
  }
  putSortedList(map, funding);
  Json env = Json::object();
  putValue(env, environment.sdk);
  putValue(env, environment.toolkit);
  // Written only when at least one of the two constraints is set, so no empty environment section
  // appears.
  if (!env.empty()) map[Environment::kKey] = env;
  if (executables.isPresent()) {
    Json out = Json::object();
    // An executable without a script gets an empty text, which keeps its key in the output.
    for (const auto& e : *executables.value) out[e.key] = e.value.value_or("");
    map[executables.key] = out;
  }
  if (platforms.isPresent()) {
    std::vector<std::string> names;
    for (const auto& p : *platforms.value) names.push_back(p.key);
    std::sort(names.begin(), names.end());
    Json out = Json::object();
    // Platforms go out as a map with empty values whichever shape they were read from;
    // readPlatforms takes the names back from the keys.
    for (const auto& n : names) out[n] = "";
    map[platforms.key] = out;
  }
  putSortedList(map, false_secrets);
  if (screenshots.isPresent()) {
    Json out = Json::array();
    for (const auto& s : *screenshots.value) {
      Json item = Json::object();
      putValue(item, s.description);
      putValue(item, s.path);
      out.push_back(item);
    }
    map[screenshots.key] = out;
  }
  putSortedList(map, topics);
  putSortedList(map, ignored_advisories);
  putDependencies(map, dependencies);
  putDependencies(map, dev_dependencies);
  putDependencies(map, dependency_overrides);
  // One value set in any of the five entries is enough to write the section, a flag that is false
  // included.
  if (toolkit.usesMaterialDesign.value || toolkit.generate.value || toolkit.assets.value ||
      toolkit.platformAssets.value || toolkit.fonts.value) {
    map[ToolkitSection::kKey] = toolkitJson(toolkit);
  }
  if (msix_config.isPresent()) {
    Json out = Json::object();
    const auto& c = msix_config;
    for (const auto* entry : {&c.display_name, &c.publisher_display_name, &c.identity_name,
                              &c.msix_version, &c.logo_path, &c.output_path, &c.output_name,
                              &c.certificate_path, &c.certificate_password, &c.capabilities}) {
      putValue(out, *entry);
    }
    putValue(out, c.install_certificate);
    map[MsixConfig::kKey] = out;
  }
  putDependencies(map, vx_dependencies);
  putDependencies(map, vx_dev_dependencies);
  putDependencies(map, vx_dependency_overrides);
  putSortedList(map, vx_package_authors);
  putValue(map, vx_status);
  putSortedList(map, vx_formatting);
  for (const auto* list :
       {&vx_after_analyze, &vx_after_generate, &vx_after_get, &vx_after_make, &vx_before_analyze,
        &vx_before_generate, &vx_before_get, &vx_before_make}) {
    putList(map, *list);
  }
  // Unknown keys come last, in the order they were read. The parser collects only keys that no
  // reader claimed, so for a parsed manifest they do not overwrite the ones above.
  for (const auto& [key, value] : unparsed) map[key] = YamlValues::toJson(value);
  return map;
}

// Emits the whole document first and then reworks it line by line, since unquote sees one line at
// a time.
std::string VXPackageManifest::toString() const {
  YAML::Emitter out;
  out.SetIndent(2);
  emit(out, toJson());
  std::istringstream lines(out.c_str());
  std::string line;
  std::string text;
  bool first = true;
  while (std::getline(lines, line)) {
    // The break goes in front of each line but the first, so the result has no newline at its end.
    text += (first ? "" : "\n") + unquote(line);
    first = false;
  }
  return text;
}
