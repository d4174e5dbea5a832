#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_widgets/http_client.hpp"

// What the version-check control shows after one check.
struct VXPackageVersionState {
  std::optional<std::string> linkAddress;
  std::optional<std::string> linkText;  // "Download " followed by the newer version
  bool failed = false;
};

// One pass of the package-server check: the latest published version, its installer for this
// platform, then the usage record. Blocking; the control runs it off the UI thread.
class VXPackageVersionCheck {
 public:
  using ClientFactory = std::function<std::unique_ptr<HttpClient>()>;
  using DebugPrint = std::function<void(const std::string&)>;

  // `baseUrl` empty: no package server, run() sends nothing and shows nothing.
  VXPackageVersionCheck(std::string baseUrl, VXBuildVersion build, std::optional<std::string> user,
                        std::string host, ClientFactory clients = makeCurlHttpClient,
                        DebugPrint debug = {});

  VXPackageVersionState run();

  // The check of the running program: kPackageServerUrl(), the operating system's user and host.
  static VXPackageVersionCheck forThisProcess(const VXBuildVersion& build);

  // The key of the latest version's manifest inside the server's "latest" object.
  static constexpr const char* kManifestKey = "manifest";

  // The package's page on the server (opened in the browser).
  static std::string packagePage(const std::string& baseUrl, const VXBuildVersion& build);

 private:
  void onCheckResponse(const std::string& body, VXPackageVersionState& state);
  void print(const std::string& text) const;

  std::string base_;
  VXBuildVersion build_;
  std::optional<std::string> user_;
  std::string host_;
  ClientFactory clients_;
  DebugPrint debug_;
};
