/*
 * Pins the file names that a manifest gives for the tested installer types, and the type chosen
 * for a platform word. The names are built from name, version and, for disk images, the
 * description. Disk image names also depend on the processor, so those cases run through
 * onMachine, which answers with a made-up uname script.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <thread>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_local_services/executable_lookup.hpp"
#include "pkg_manifest/vx_package_manifest.hpp"

namespace {

const char* kManifest = "name: my_app\nversion: 1.2.3+4\ndescription: My app.\n";

// Runs `body` in a fresh thread (fresh CPU-architecture service) whose "uname -m" prints `machine`.
void onMachine(const std::string& machine, const std::function<void()>& body) {
  kvtest::TempDir dir;
  const auto uname = dir.write("bin/uname", "#!/bin/sh\necho " + machine + "\n");
  ::chmod(uname.c_str(), 0755);
  std::exception_ptr failure;
  // An exception leaving a thread's function would end the process, so it is caught, carried out
  // and thrown again after the join. The join also keeps `dir` and `body` alive while the thread
  // uses them.
  std::thread([&] {
    try {
      ExecutableLookup::setFixedFoldersForTesting((dir / "bin").string());
      body();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

TEST(InstallerFile, NamesEveryInstallerType) {
  const auto m = VXPackageManifest::fromString(kManifest);
  struct Case {
    InstallerType type;
    const char* expected;
  } cases[] = {
      {InstallerType::apk, "my-app_1.2.3+4.apk"}, {InstallerType::deb, "my-app_1.2.3+4_all.deb"},
      {InstallerType::exe, "my_app-1.2.3+4.exe"}, {InstallerType::msix, "my_app-1.2.3.0.msix"},
      {InstallerType::zip, "my_app_1.2.3+4.zip"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m.getInstallerFile(c.type), c.expected) << toString(c.type);
  }
  EXPECT_EQ(VXPackageManifest::fromString("name: app\nversion: 2.0.0\n")
                .getInstallerFile(InstallerType::deb),
            "app_2.0.0_all.deb");
}

TEST(InstallerFile, DiskImageNameFollowsTheProcessor) {
  onMachine("x86_64", [] {
    EXPECT_EQ(VXPackageManifest::fromString(kManifest).getInstallerFile(InstallerType::dmg),
              "My app Installer-1.2.3+4.dmg");
  });
  onMachine("arm64", [] {
    EXPECT_EQ(VXPackageManifest::fromString(kManifest).getInstallerFile(InstallerType::dmgAlt),
              "My app Installer (arm64)-1.2.3+4.dmg");
  });
  // Just one closing dot is dropped from the description: "Two.." gives "Two.".
  onMachine("x86_64", [] {
    EXPECT_EQ(VXPackageManifest::fromString("name: a\nversion: 1.0.0\ndescription: Two..\n")
                  .getInstallerFile(InstallerType::dmg),
              "Two. Installer-1.0.0.dmg");
  });
}

TEST(InstallerFile, NeedsNameAndVersion) {
  // Captured so that the reader's messages stay out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_THROW(
      VXPackageManifest::fromString("version: 1.0.0\n").getInstallerFile(InstallerType::deb),
      vx::StateError);
  EXPECT_THROW(VXPackageManifest::fromString("name: [x]\n").getInstallerFile(InstallerType::deb),
               vx::StateError);
  testing::internal::GetCapturedStderr();
}

TEST(InstallerType, FromPlatform) {
  EXPECT_EQ(InstallerTypes::fromPlatform(), InstallerType::deb);
  EXPECT_EQ(InstallerTypes::fromPlatform("desktop"), InstallerType::deb);
  // A word that is no known platform gives the same type as no word.
  EXPECT_EQ(InstallerTypes::fromPlatform("toaster"), InstallerType::deb);
  EXPECT_EQ(InstallerTypes::fromPlatform("mobile"), InstallerType::apk);
  EXPECT_EQ(InstallerTypes::fromPlatform("console"), InstallerType::exe);
  EXPECT_EQ(InstallerTypes::fromPlatform("web"), InstallerType::zip);
}
