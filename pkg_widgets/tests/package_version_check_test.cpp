/*
 * Tests the check that asks a package server for the latest version, offers a download link when a
 * newer installer exists, and records the running version. Most cases use a table of canned
 * answers and compare the exact list of requests, so a step that is skipped, repeated or out of
 * order shows up. The last test runs the curl client against a small Python server to confirm that
 * it reports statuses and refused connections the way the fake does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_widgets/vx_package_version_check.hpp"

namespace {

const std::string kBase = "http://127.0.0.1:1";
// The version field includes the word "Version", while the record address holds just 1.2.3, so the
// check has to strip the label.
const VXBuildVersion kBuild{"my_app", "Build 2026-01-01 - 00:00:00", "Revision 1", "Version 1.2.3"};
const std::string kLatest = kBase + "/api/packages/my_app";
// The package is my_app in the path but my-app in the file name: the underscore becomes a hyphen
// there.
const std::string kInstaller = kBase + "/api/installers/my_app/versions/1.3.0/my-app_1.3.0_all.deb";
// After the package and its version come the user, the machine and the platform.
const std::string kRecord = kBase + "/api/record/my_app/1.2.3/ann/box/linux";

std::string latestAnswer(const std::string& version) {
  return R"({"latest":{"manifest":{"name":"my_app","version":")" + version +
         R"(","description":"My app."}}})";
}

// Answers from a table; an address not in it is refused like a closed port.
struct FakeServer {
  // Keyed by address alone, so the same entry would answer a GET and a PUT; the method is visible
  // only in the recorded requests.
  std::map<std::string, HttpResponse> answers;
  std::vector<std::string> requests;

  VXPackageVersionCheck::ClientFactory factory() {
    // The factory and its clients keep a pointer to this object, so it must outlive the check that
    // uses them.
    return [this] {
      struct Client : HttpClient {
        FakeServer* server;
        explicit Client(FakeServer* s) : server(s) {}
        HttpResponse answer(const std::string& method, const std::string& url) {
          server->requests.push_back(method + " " + url);
          const auto it = server->answers.find(url);
          if (it == server->answers.end()) throw HttpException("Connection refused");
          // Turns statuses outside 2xx into exceptions that carry the status, as the curl client
          // does, so the check sees a 404 as a failed call and not as a response.
          if (it->second.status < 200 || it->second.status > 299)
            throw HttpException("status", it->second.status);
          return it->second;
        }
        HttpResponse get(const std::string& url) override { return answer("GET", url); }
        HttpResponse put(const std::string& url) override { return answer("PUT", url); }
      };
      return std::unique_ptr<HttpClient>(new Client(this));
    };
  }
};

TEST(PackageVersionCheck, Passes) {
  struct Case {
    const char* name;
    std::map<std::string, HttpResponse> answers;
    std::vector<std::string> requests;
    bool link;
    bool failed;
  };
  // A missing installer only removes the link, and an answer without a usable latest version still
  // leads to the record. A refused first request or a version that cannot be parsed ends the run
  // before the PUT and marks it failed. In the last case the record address is missing from the
  // table, so the final step is what fails.
  const std::vector<Case> cases = {
      {"same version",
       {{kLatest, {200, latestAnswer("1.2.3")}}, {kRecord, {200, ""}}},
       {"GET " + kLatest, "PUT " + kRecord},
       false,
       false},
      {"newer, no installer",
       {{kLatest, {200, latestAnswer("1.3.0")}}, {kInstaller, {404, ""}}, {kRecord, {200, ""}}},
       {"GET " + kLatest, "GET " + kInstaller, "PUT " + kRecord},
       false,
       false},
      {"newer with installer",
       {{kLatest, {200, latestAnswer("1.3.0")}}, {kInstaller, {200, "{}"}}, {kRecord, {200, ""}}},
       {"GET " + kLatest, "GET " + kInstaller, "PUT " + kRecord},
       true,
       false},
      {"installer 204",
       {{kLatest, {200, latestAnswer("1.3.0")}}, {kInstaller, {204, ""}}, {kRecord, {200, ""}}},
       {"GET " + kLatest, "GET " + kInstaller, "PUT " + kRecord},
       true,
       false},
      {"server down", {}, {"GET " + kLatest}, false, true},
      {"not json",
       {{kLatest, {200, "hello"}}, {kRecord, {200, ""}}},
       {"GET " + kLatest, "PUT " + kRecord},
       false,
       false},
      {"no version",
       {{kLatest, {200, R"({"latest":{"manifest":{"name":"my_app"}}})"}}, {kRecord, {200, ""}}},
       {"GET " + kLatest, "PUT " + kRecord},
       false,
       false},
      {"bad latest",
       {{kLatest, {200, latestAnswer("two")}}, {kRecord, {200, ""}}},
       {"GET " + kLatest},
       false,
       true},
      {"record refused",
       {{kLatest, {200, latestAnswer("1.2.3")}}},
       {"GET " + kLatest, "PUT " + kRecord},
       false,
       true},
  };
  for (const auto& c : cases) {
    // A fresh server for each case, so its request list starts empty.
    FakeServer server{c.answers, {}};
    const auto state = VXPackageVersionCheck(kBase, kBuild, "ann", "box", server.factory()).run();
    EXPECT_EQ(server.requests, c.requests) << c.name;
    EXPECT_EQ(state.failed, c.failed) << c.name;
    EXPECT_EQ(state.linkText.has_value(), c.link) << c.name;
    if (c.link) {
      EXPECT_EQ(*state.linkText, "Download 1.3.0");
      EXPECT_EQ(*state.linkAddress, kBase + "/packages/my_app");
    }
  }
}

TEST(PackageVersionCheck, UnknownUserDefaultsAndNoServer) {
  FakeServer server;
  // No answers are set, so the run ends after its first request; that is enough to see that the
  // default build goes by the name "unknown".
  VXPackageVersionCheck(kBase, VXBuildVersion{}, std::nullopt, "box", server.factory()).run();
  ASSERT_EQ(server.requests.size(), 1u);
  EXPECT_EQ(server.requests[0], "GET " + kBase + "/api/packages/unknown");

  // Valid JSON without a latest version lets the run go on to the record, where the default
  // version 0.0.0 and "--" for the absent user appear.
  server.answers[kBase + "/api/packages/unknown"] = {200, "[]"};
  server.requests.clear();
  VXPackageVersionCheck(kBase, VXBuildVersion{}, std::nullopt, "box", server.factory()).run();
  EXPECT_EQ(server.requests.back(), "PUT " + kBase + "/api/record/unknown/0.0.0/--/box/linux");

  server.requests.clear();
  const auto state = VXPackageVersionCheck("", kBuild, "ann", "box", server.factory()).run();
  EXPECT_TRUE(server.requests.empty());
  EXPECT_FALSE(state.failed);
}

// The real client against a loopback server: statuses outside 2xx and refused connections fail.
TEST(CurlHttpClient, LoopbackStatusesAndPut) {
  kvtest::TempDir dir;
  const auto log = dir / "log.txt";
  // Port 0 lets the system pick a free port, which the script prints and flushes so the test can
  // read it. Content-Length is logged to show whether a request announced a body. The script
  // handles exactly three requests and then exits, so the number of calls below must match.
  const auto script = dir.write("fake_server.py", R"PY(
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer
log = sys.argv[1]
class H(BaseHTTPRequestHandler):
    def answer(self):
        with open(log, "a") as f: f.write(self.command + " " + self.path + " " + str(self.headers.get("Content-Length")) + "\n")
        code = 404 if self.path.endswith("missing") else 200
        body = b'{"ok":1}'
        self.send_response(code); self.send_header("Content-Length", str(len(body))); self.end_headers()
        self.wfile.write(body)
    do_GET = answer
    do_PUT = answer
    def log_message(self, *a): pass
s = HTTPServer(("127.0.0.1", 0), H)
print(s.server_address[1], flush=True)
for _ in range(3): s.handle_request()
)PY");
  FILE* pipe = popen(("python3 " + script.string() + " " + log.string()).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int port = 0;
  // Waits until the script has printed its port. By then its socket is already listening, so the
  // first request cannot come too early.
  ASSERT_EQ(std::fscanf(pipe, "%d", &port), 1);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  auto client = makeCurlHttpClient();
  const HttpResponse ok = client->get(base + "/api/packages/x");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, R"({"ok":1})");
  try {
    client->get(base + "/missing");
    ADD_FAILURE() << "404 must fail";
  } catch (const HttpException& e) {
    EXPECT_EQ(e.status, 404);
  }
  EXPECT_EQ(client->put(base + "/api/record/a").status, 200);
  // Waits for the script to end after its third request, so the log is complete and the port is
  // closed before the checks below.
  pclose(pipe);
  // A GET sends no Content-Length, while the PUT announces a body of zero bytes.
  EXPECT_EQ(kvtest::readFile(log),
            "GET /api/packages/x None\nGET /missing None\nPUT /api/record/a 0\n");
  // Nothing listens on the port any more, so this covers a refused connection rather than an error
  // status.
  EXPECT_THROW(client->get(base + "/gone"), HttpException);
}

}  // namespace
