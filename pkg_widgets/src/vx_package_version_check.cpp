/*
 * Asks the package server whether a newer version than the running one exists and reports the
 * answer as a state for display. A run fetches the latest package data, compares versions, may set
 * a download link, and then sends a usage record. The calls block, so they belong on a worker
 * thread, as the schedule arranges. Exceptions that reach the outer level mark the state as
 * failed, while those from the installer request are only printed.
 */
#include "pkg_widgets/vx_package_version_check.hpp"

#include <unistd.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "pkg_core/package_server_url.hpp"
#include "pkg_core/platform_util.hpp"
#include "pkg_local_services/semantic_version.hpp"
#include "pkg_manifest/installer_type.hpp"
#include "pkg_manifest/vx_package_manifest.hpp"

namespace {

std::optional<nlohmann::json> jsonObject(const std::string& body) {
  // With exceptions turned off, malformed or empty text gives a discarded value instead of a
  // throw. Valid JSON that is no object, such as [1], is turned down as well.
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

std::string textOf(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return "";
  // Strings come back without their quotes; other values as JSON text, so the number 5 gives "5".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

VXPackageVersionCheck::VXPackageVersionCheck(std::string baseUrl, VXBuildVersion build,
                                             std::optional<std::string> user, std::string host,
                                             ClientFactory clients, DebugPrint debug)
    : base_(std::move(baseUrl)),
      build_(std::move(build)),
      user_(std::move(user)),
      host_(std::move(host)),
      clients_(std::move(clients)),
      debug_(std::move(debug)) {}

VXPackageVersionCheck VXPackageVersionCheck::forThisProcess(const VXBuildVersion& build) {
  char host[HOST_NAME_MAX + 1] = {0};
  // The size passed is one less than the buffer, so the last byte stays zero and ends the string
  // even if the name was cut. A failed call gives an empty host.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
  return VXPackageVersionCheck(kPackageServerUrl(), build, PlatformUtil::username(), host);
}

std::string VXPackageVersionCheck::packagePage(const std::string& baseUrl,
                                               const VXBuildVersion& build) {
  return baseUrl + "/packages/" + build.packageName;
}

void VXPackageVersionCheck::print(const std::string& text) const {
  if (debug_) debug_(text);
}

VXPackageVersionState VXPackageVersionCheck::run() {
  VXPackageVersionState state;
  // Without a configured server nothing leaves the machine, the usage record included.
  if (base_.empty()) return state;
  try {
    const std::string user = user_.value_or("--");
    const std::string latestUrl = base_ + "/api/packages/" + build_.packageName;
    auto client = clients_();
    const HttpResponse answer = client->get(latestUrl);
    // Any other status is not a failure: the comparison is skipped and the usage record is still
    // sent. The comparison comes first, so a link it has set survives a failing record.
    if (answer.status == 200) onCheckResponse(answer.body, state);
    client->put(base_ + "/api/record/" + build_.packageName + "/" + build_.versionNumber() + "/" +
                user + "/" + host_ + "/linux");
  } catch (const std::exception& e) {
    print(e.what());
    state.failed = true;
  }
  return state;
}

void VXPackageVersionCheck::onCheckResponse(const std::string& body, VXPackageVersionState& state) {
  const auto answer = jsonObject(body);
  if (!answer) return;
  const SemanticVersion running = SemanticVersion::parse(build_.versionNumber());
  const nlohmann::json* manifest = nullptr;
  // Starting from the running version means that an answer without a usable version compares as
  // equal and ends the method without a link.
  std::string latestText = build_.versionNumber();
  const auto latestIt = answer->find("latest");
  if (latestIt != answer->end() && latestIt->is_object()) {
    const auto manifestIt = latestIt->find(kManifestKey);
    if (manifestIt != latestIt->end() && manifestIt->is_object()) {
      // This points into answer, which must stay alive and unchanged until the manifest text has
      // been built.
      manifest = &*manifestIt;
      const auto versionIt = manifestIt->find("version");
      if (versionIt != manifestIt->end() && versionIt->is_string()) {
        latestText = versionIt->get<std::string>();
      }
    }
  }
  const SemanticVersion latest = SemanticVersion::parse(latestText);
  // Running 1.2.0 against 1.3.0 goes on; 1.3.0 against 1.3.0, or a newer running version, stops
  // here.
  if (!(running < latest) || manifest == nullptr) return;

  // The manifest class reads text, so the three JSON values are written out as "key: value" lines.
  // A missing or null value leaves its line empty after the colon.
  const std::string manifestText = "name: " + textOf(*manifest, "name") +
                                   "\nversion: " + textOf(*manifest, "version") +
                                   "\ndescription: " + textOf(*manifest, "description") + "\n";
  const std::string file = VXPackageManifest::fromString(manifestText)
                               .getInstallerFile(InstallerTypes::fromPlatform())
                               .string();
  const auto showLink = [&] {
    // The link leads to the package page, not to the installer file; for version 1.3.0 its text
    // would be "Download 1.3.0".
    state.linkAddress = packagePage(base_, build_);
    state.linkText = "Download " + latest.text();
  };
  try {
    auto client = clients_();
    const HttpResponse installer = client->get(base_ + "/api/installers/" + build_.packageName +
                                               "/versions/" + latest.text() + "/" + file);
    if (installer.status != 200 || jsonObject(installer.body)) showLink();
  } catch (const std::exception& e) {
    print(e.what());
  }
}
