/*
 * Checks the start-up steps of a runner: the logging set-up, the licence entry and the window
 * set-up. Each test hands in a recorder or reads a registry, runs one step and compares what was
 * recorded. Logging and the licence registry are process-wide, so those tests put them back at the
 * end; the window test works on locals alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pkg_core/logger.hpp"
#include "pkg_simple_runner/runner_logging.hpp"
#include "pkg_simple_runner/simple_runner.hpp"
#include "pkg_widgets/vx_license_registry.hpp"

namespace {

TEST(RunnerSetup, LoggingPassesWarningsOfEveryLoggerButTheLogViewer) {
  std::vector<std::string> printed;
  RunnerLogging::initLogging([&](const std::string& line) { printed.push_back(line); });
  vx::Logger::get("VXPaths").info("not shown");
  vx::Logger::get("VXLogViewer").warning("skipped");
  vx::Logger::get("VXPaths").warning("folder missing");
  vx::Logger::get("PdflibWrapper").severe("bad");
  // Four messages went in: the info is below the warning level and VXLogViewer is left out, so two
  // remain.
  ASSERT_EQ(printed.size(), 2u);
  // "WARNING: 2026-01-02 03:04:05.123456: VXPaths:folder missing"
  const std::string& line = printed[0];
  EXPECT_EQ(line.rfind("WARNING: ", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - std::string(": VXPaths:folder missing").size()),
            ": VXPaths:folder missing");
  // "WARNING: " takes 9 characters and "2026-01-02 03:04:05" takes 19, so the point stands at 9 +
  // 19 = 28.
  EXPECT_EQ(line.find('.', 9), 28u) << "date, time and six fractional digits: " << line;
  EXPECT_EQ(printed[1].rfind("SEVERE: ", 0), 0u);
  // The sink refers to the local `printed`, so logging is set up again without it before the
  // vector goes.
  RunnerLogging::initLogging();
  vx::Logger::root().setLevel(std::nullopt);
}

TEST(RunnerSetup, LicenceEntryCarriesTheBuildYear) {
  VXLicenseRegistry::reset();
  initLicense(VXBuildVersion{"kovaslip", "Build 2026-09-29 - 12:36:10", "Revision 49090",
                             "Version 0.1.63"});
  ASSERT_EQ(VXLicenseRegistry::entries().size(), 1u);
  EXPECT_EQ(VXLicenseRegistry::entries()[0].packages, std::vector<std::string>{"kovaslip"});
  EXPECT_NE(VXLicenseRegistry::entries()[0].text.find("2026"), std::string::npos);
  EXPECT_NE(VXLicenseRegistry::pageText().find("kovaslip\nCopyright (c) 2026"), std::string::npos);
  VXLicenseRegistry::reset();
}

TEST(RunnerSetup, WindowGetsItsOptionsThenSizeShowAndFocusInOrder) {
  std::vector<std::string> calls;
  nlohmann::json options;
  WindowManagerCall manager = [&](const std::string& method, const nlohmann::json& args,
                                  std::function<void()> done) {
    calls.push_back(method);
    if (method == "waitUntilReadyToShow") options = args;
    // Answering at once lets the steps that wait for `done` run before initWindow returns, so
    // `calls` can be compared directly.
    done();
  };
  initWindow(manager, "KOVA - pakbonnen");
  EXPECT_EQ(calls, (std::vector<std::string>{"waitUntilReadyToShow", "setSize", "setMinimumSize",
                                             "show", "focus"}));
  EXPECT_EQ(options["title"], "KOVA - pakbonnen");
  EXPECT_EQ(options["minimumSize"], nlohmann::json({{"width", 1280}, {"height", 720}}));
  EXPECT_EQ(options["skipTaskbar"], false);
  EXPECT_EQ(options["titleBarStyle"], "normal");
}

}  // namespace
