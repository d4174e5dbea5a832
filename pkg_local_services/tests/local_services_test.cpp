/*
 * Tests how LocalServices::require() merges the hints of missing services into one exception text,
 * and in which order tools are looked up on PATH and in the fixed folders. requireMessage() turns
 * the exception into a string to compare. The services are used inside StubMachine::run(), which
 * matters because a missing tool raises its hint only on the first check of an instance.
 */
#include "pkg_local_services/local_services.hpp"

#include <gtest/gtest.h>

#include "pkg_local_services/crash_service.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/tool_services.hpp"
#include "service_test_support.hpp"

using servicetest::StubMachine;

namespace {

// The message of require's exception, or "" when it passed.
std::string requireMessage(const std::vector<LocalService>& services) {
  try {
    EXPECT_TRUE(LocalServices::require(services));
    return "";
  } catch (const LocalServiceNotPresentException& e) {
    return e.what();
  }
}

}  // namespace

// The expected texts fit a list of lines in which an empty line follows each hint, repeated lines
// are dropped and the rest is joined with line breaks. Two hints leave xml, "", ffmpeg, which
// gives xml + "\n\n" + ffmpeg; a single one leaves xml, "", which gives xml + "\n".
TEST(LocalServicesRequire, GathersHintsInListOrderWithEachLineOnce) {
  StubMachine machine;
  // The only tool installed, so a spreadsheet entry between two missing services must add nothing
  // to the text.
  machine.onPath("soffice");
  const std::string poppler = InstallHints::kPoppler;
  const std::string xml = InstallHints::kXmllint;
  const std::string ffmpeg = InstallHints::kFfmpeg;
  struct Case {
    const char* name;
    std::vector<LocalService> services;
    std::string expected;
  } cases[] = {
      {"empty list", {}, ""},
      {"present tool", {LocalService::spreadsheet}, ""},
      {"one missing tool ends in a line break", {LocalService::xmlValidator}, xml + "\n"},
      {"two hints: blank line after the first only",
       {LocalService::xmlValidator, LocalService::spreadsheet, LocalService::imagesToMovie},
       xml + "\n\n" + ffmpeg},
      {"shared hint line once", {LocalService::pdfInfo, LocalService::pdfToText}, poppler + "\n"},
      {"listed twice, reported once",
       {LocalService::pdfSplit, LocalService::pdfSplit},
       poppler + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case, because several cases share a service and its hint would not be
    // raised a second time.
    machine.run([&] { EXPECT_EQ(requireMessage(c.services), c.expected); });
  }
}

TEST(LocalServicesRequire, MultiLineHintsKeepTheirLines) {
  StubMachine machine;
  machine.run([] {
    EXPECT_EQ(requireMessage({LocalService::exif, LocalService::removeBackground}),
              std::string(InstallHints::kExif) + "\n\n" + InstallHints::kRembg);
  });
}

TEST(LocalServicesRequire, MissingToolIsReportedOnlyOncePerProcess) {
  StubMachine machine;
  machine.run([] {
    EXPECT_NE(requireMessage({LocalService::pngOptimize}), "");
    // require() even returns true here, as requireMessage() expects, although the tool is still
    // missing. Only a thrown hint counts as a failure; the cached state has to be read from
    // presence().
    EXPECT_EQ(requireMessage({LocalService::pngOptimize}), "");
    EXPECT_EQ(PngOptimizeService::instance().presence(), std::optional<bool>(false));
  });
}

TEST(LocalServicesRequire, CrashFailsTheFirstCheckOnly) {
  StubMachine machine;
  machine.run([] {
    EXPECT_EQ(requireMessage({LocalService::crash}), std::string(InstallHints::kCrash) + "\n");
    EXPECT_EQ(requireMessage({LocalService::crash}), "");
  });
}

TEST(ToolServices, FixedFoldersWidenTheSearchPath) {
  StubMachine machine;
  // Absent from PATH, so only the widened search can find it.
  const auto soffice = machine.inFixed("soffice");
  machine.run([&] {
    EXPECT_TRUE(SpreadsheetService::instance().isPresent());
    EXPECT_EQ(SpreadsheetService::instance().toolPath(), soffice.string());
  });
}

// Both tools exist in both places, so the chosen path shows which search came first: PATH for
// ffmpeg, the fixed folder for exiftool.
TEST(ToolServices, PlainLookupComesFirstOnlyWhereAsked) {
  StubMachine machine;
  const auto ffmpegOnPath = machine.onPath("ffmpeg");
  machine.inFixed("ffmpeg");
  machine.onPath("exiftool");
  const auto exifFixed = machine.inFixed("exiftool");
  machine.run([&] {
    EXPECT_TRUE(ImagesToMovieService::instance().isPresent());
    EXPECT_EQ(ImagesToMovieService::instance().toolPath(), ffmpegOnPath.string());
    EXPECT_TRUE(ExifService::instance().isPresent());
    EXPECT_EQ(ExifService::instance().toolPath(), exifFixed.string());
  });
}

TEST(ExecutableLookup, AcceptsOnlyExecutableFilesByBareName) {
  kvtest::TempDir dir;
  dir.write("a/tool", "not executable");
  const auto b = servicetest::writeTool(dir, "b/tool", "exit 0");
  servicetest::writeTool(dir, "c/tool/inner", "exit 0");  // a folder named like the tool
  const std::string a = (dir / "a").string();
  const std::string bDir = (dir / "b").string();
  const std::string cDir = (dir / "c").string();
  // The search has to pass over a directory named `tool` in c and a file without execute
  // permission in a before it reaches the second list.
  EXPECT_EQ(ExecutableLookup::find("tool", cDir + ":" + a, bDir), b.string());
  // A name with a slash is refused although b/tool exists below that folder and is executable.
  EXPECT_EQ(ExecutableLookup::find("b/tool", "", dir.path().string()), std::nullopt);
  EXPECT_EQ(ExecutableLookup::find("tool", a, a), std::nullopt);
}
