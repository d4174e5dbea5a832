/*
 * Checks the Homebrew and CPU architecture services against shell-script stubs. Each test builds a
 * StubMachine and calls the service inside its run(), whose new thread brings fresh instances, so
 * a cached answer does not leak into the next test. LogLines captures the log of that thread,
 * because some outcomes show only there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_local_services/brew_service.hpp"
#include "pkg_local_services/cpu_architecture_service.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "service_test_support.hpp"

using servicetest::ScopedEnv;
using servicetest::StubMachine;

namespace {

// Every record of this thread while the object lives, as "level logger: message".
class LogLines {
 public:
  LogLines()
      : subscription_(vx::Logger::subscribe([this](const vx::LogRecord& r) {
          // Keeps the bare message text, without level or logger name, and drops records below
          // INFO.
          if (r.level >= vx::LogLevel::INFO) messages_.push_back(r.message);
        })) {}
  bool contains(const std::string& part) const {
    for (const auto& m : messages_) {
      if (m.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> messages_;
  // Declared after messages_ because the callback writes to that vector, which therefore has to be
  // built first and destroyed last.
  vx::LogSubscription subscription_;
};

// Gives "" when nothing was thrown. Other exception types pass through and fail the test.
std::string messageOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const LocalServiceNotPresentException& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(BrewService, FoundBesideTheUsersHomeWithoutBeingOnPath) {
  StubMachine machine;
  const auto home = machine.dir() / "home/alice";
  std::filesystem::create_directories(home);
  // The stub lies in a sibling of the HOME folder, home/alice, and PATH holds no brew. Its output
  // has an empty line between the two names, which must not show up in the logged "git, wget".
  const auto brew = servicetest::writeTool(machine.dir(), "home/linuxbrew/.linuxbrew/bin/brew",
                                           "echo 'git'; echo; echo 'wget'");
  ScopedEnv homeEnv("HOME", home.string());
  machine.run([&] {
    LogLines log;
    auto& service = BrewService::instance();
    EXPECT_TRUE(service.isPresent());
    EXPECT_EQ(service.brewPath(), brew.string());
    EXPECT_TRUE(service.hasOutdatedFormulae());
    EXPECT_TRUE(log.contains("Outdated: git, wget"));
    EXPECT_TRUE(log.contains("[PROCESS] " + brew.string() + " outdated"));
  });
}

TEST(BrewService, OnPathAndNothingOutdated) {
  StubMachine machine;
  // Output of nothing but empty lines has to count as no outdated formulae.
  machine.onPath("brew", "echo; echo");
  machine.run([] {
    LogLines log;
    EXPECT_TRUE(BrewService::instance().isPresent());
    EXPECT_FALSE(BrewService::instance().hasOutdatedFormulae());
    EXPECT_FALSE(log.contains("Outdated: "));
  });
}

// A failed check is not cached: the second isPresent() throws the hint again, and
// hasOutdatedFormulae() still reports a service that is not initialized instead of one that is not
// available.
TEST(BrewService, MissingBrewHintsOnEveryCheck) {
  StubMachine machine;
  machine.run([] {
    auto& service = BrewService::instance();
    EXPECT_EQ(messageOf([&] { service.hasOutdatedFormulae(); }), "BrewService is not initialized.");
    EXPECT_EQ(messageOf([&] { service.isPresent(); }), InstallHints::kHomebrew);
    EXPECT_EQ(messageOf([&] { service.isPresent(); }), InstallHints::kHomebrew);
    EXPECT_EQ(messageOf([&] { service.hasOutdatedFormulae(); }), "BrewService is not initialized.");
  });
}

TEST(CpuArchitectureService, ReadsUnameOnceAndCachesTheAnswer) {
  struct Case {
    const char* name;
    const char* uname;
    CpuArchitecture expected;
    // True only where uname succeeds with a name that is not recognized. A failing uname gives
    // `unknown` without this message, even though it printed x86_64.
    bool errorLogged;
  } cases[] = {
      {"x86_64 with line break", "echo x86_64", CpuArchitecture::x86_64, false},
      {"windows wording", "echo x64-based PC", CpuArchitecture::x86_64, false},
      {"arm64", "echo arm64", CpuArchitecture::arm64, false},
      {"aarch64 is not handled", "echo aarch64", CpuArchitecture::unknown, true},
      {"failing uname", "echo x86_64; exit 3", CpuArchitecture::unknown, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubMachine machine;
    const auto counter = machine.dir() / "runs";
    // The stub appends a line to the counter file at each start, so the file shows how often uname
    // really ran.
    machine.onPath("uname", std::string("echo run >> '") + counter.string() + "'\n" + c.uname);
    machine.run([&] {
      LogLines log;
      auto& service = CpuArchitectureService::instance();
      EXPECT_EQ(messageOf([&] { service.getCpuArchitecture(); }),
                "CpuArchitectureService is not initialized.");
      EXPECT_TRUE(service.isPresent());
      EXPECT_EQ(service.getCpuArchitecture(), c.expected);
      EXPECT_EQ(service.getCpuArchitecture(), c.expected);
      EXPECT_EQ(log.contains("Unhandled CPU architecture: "), c.errorLogged);
    });
    // One line for the whole sequence: neither the early call that throws nor the second read may
    // start uname again.
    EXPECT_EQ(kvtest::readFile(counter), "run\n");
  }
}

// In contrast to brew, the failure is cached here: the hint comes once, then isPresent() returns
// false and reading reports that the service is not available.
TEST(CpuArchitectureService, MissingUnameIsNotAvailable) {
  StubMachine machine;
  machine.run([] {
    auto& service = CpuArchitectureService::instance();
    EXPECT_EQ(messageOf([&] { service.isPresent(); }), InstallHints::kUname);
    EXPECT_FALSE(service.isPresent());
    EXPECT_EQ(messageOf([&] { service.getCpuArchitecture(); }),
              "CpuArchitectureService is not available.");
  });
}
