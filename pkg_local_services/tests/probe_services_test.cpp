/*
 * Tests services whose presence depends on more than a file being there: on the version that
 * mutool or ImageMagick prints, or on the content of a mount folder. Stub scripts supply the
 * version texts, and separate StubMachine runs keep cached decisions apart. The parsing and
 * ordering of version numbers is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/korvel_mount_service.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/preview_tool_service.hpp"
#include "pkg_local_services/semantic_version.hpp"
#include "pkg_local_services/tool_services.hpp"
#include "service_test_support.hpp"

using servicetest::StubMachine;

namespace {

// The messages logged in this thread at SEVERE or above while the object lives.
class ErrorLog {
 public:
  ErrorLog()
      : subscription_(vx::Logger::subscribe([this](const vx::LogRecord& r) {
          // The logger name is kept in front, so a test can tell which service wrote the line.
          if (r.level >= vx::LogLevel::SEVERE) lines_.push_back(r.loggerName + ": " + r.message);
        })) {}
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  vx::LogSubscription subscription_;
};

// Goes to standard error, unlike the other stubs. Since a mutool without a version text is kept,
// the tests that expect this one to be rejected also prove that standard error is read.
const char* kMutool123 = "echo 'mutool version 1.23.0' >&2";
const char* kMutool124 = "echo 'mutool version 1.24.0'";
const char* kImageMagick7 = "echo 'Version: ImageMagick 7.1.1-15 Q16-HDRI x86_64'";
const char* kImageMagick6 = "echo 'Version: ImageMagick 6.9.11-60 Q16 x86_64'";

}  // namespace

TEST(PreviewToolService, OldMupdfWithoutImageMagickIsMissing) {
  StubMachine machine;
  machine.onPath("mutool", kMutool123);
  machine.run([] {
    try {
      FileToPreviewService::instance().isPresent();
      FAIL() << "expected the hint";
    } catch (const LocalServiceNotPresentException& e) {
      EXPECT_STREQ(e.what(), InstallHints::kPreview);
    }
    // The path of the rejected mutool must not stay behind after the hint was thrown.
    EXPECT_EQ(FileToPreviewService::instance().mupdfPath(), "");
  });
}

// A usable mupdf makes the service present even where ImageMagick 7 lacks its `magick` command.
// Without one, ImageMagick decides: version 6 is enough by itself, version 7 needs `magick`.
TEST(PreviewToolService, ChoosesBetweenMupdfAndImageMagick) {
  struct Case {
    const char* name;
    const char* mutool;  // nullptr: not installed
    const char* convert;
    bool magick;
    bool present;
    // Whether mupdfPath() is non-empty at the end: 1.24.0 is kept and 1.23.0 is dropped.
    bool mupdfKept;
  } cases[] = {
      {"new mupdf, image magick 7 without magick", kMutool124, kImageMagick7, false, true, true},
      {"old mupdf falls back to image magick 6", kMutool123, kImageMagick6, false, true, false},
      {"mupdf without a version text is kept", "echo usage", nullptr, false, true, true},
      {"image magick 7 alone, magick missing", nullptr, kImageMagick7, false, false, false},
      {"image magick 7 alone with magick", nullptr, kImageMagick7, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubMachine machine;
    if (c.mutool) machine.onPath("mutool", c.mutool);
    if (c.convert) machine.onPath("convert", c.convert);
    if (c.magick) machine.inFixed("magick");
    machine.run([&] {
      auto& service = FileToThumbnailService::instance();
      EXPECT_EQ(service.isPresent(), c.present);
      EXPECT_EQ(!service.mupdfPath().empty(), c.mupdfKept);
    });
  }
}

TEST(ImageMagickProbe, Version7WithoutMagickIsQuietlyAbsentAndLogged) {
  StubMachine machine;
  machine.onPath("convert", kImageMagick7);
  machine.run([] {
    ErrorLog log;
    // `convert` itself is found, so no hint is thrown; the version probe alone makes the service
    // absent.
    EXPECT_FALSE(PdfToPngService::instance().isPresent());
    // Answered from the cache. A second probe would log again and break the count of one below.
    EXPECT_FALSE(PdfToPngService::instance().isPresent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("PdfToPngService: "), std::string::npos);
    EXPECT_NE(log.lines()[0].find("[WARNING] ImageMagick 7 detected"), std::string::npos);
  });
}

TEST(ImageMagickProbe, Version7UsesMagick) {
  StubMachine machine;
  machine.onPath("convert", kImageMagick7);
  const auto magick = machine.inFixed("magick");
  machine.run([&] {
    EXPECT_TRUE(PdfToJpgService::instance().isPresent());
    EXPECT_EQ(PdfToJpgService::instance().toolPath(), magick.string());
  });
}

// The mount check must not cache a failure: the same instance throws for the empty folder twice
// and then returns true once a file lies in it.
TEST(KorvelMountService, HintsOnEveryCheckUntilSomethingIsMounted) {
  kvtest::TempDir dir;
  std::filesystem::create_directories(dir / "korvel");
  StubMachine machine;
  machine.run([&] {
    auto& service = KorvelMountService::instance();
    service.setMountFolderForTesting((dir / "korvel").string());
    for (int i = 0; i < 2; ++i) {
      try {
        service.isPresent();
        FAIL() << "expected the mount hint";
      } catch (const LocalServiceNotPresentException& e) {
        const std::string text = e.what();
        // rfind() with position 0 matches only at the start, so the test fixes how the hint begins
        // and leaves its end open.
        EXPECT_EQ(text.rfind("Be sure to mount the Korvel volume on local path: " +
                                 (dir / "korvel").string() + ".\n\nPlace an entry",
                             0),
                  0u);
      }
    }
    dir.write("korvel/media.txt", "x");
    EXPECT_TRUE(service.isPresent());
  });
}

// Numbers compare by value and not as text, so 1.9.9 is below 1.24.0 and pre-release 2 below 10. A
// pre-release comes before its release, and a numeric identifier before a word. One pair goes
// beyond the standard, which ignores build metadata in the order: 1.2.3+4 ranks above 1.2.3.
TEST(SemanticVersion, OrdersBySemanticVersionRules) {
  struct Case {
    const char* lower;
    const char* higher;
  } cases[] = {
      {"1.23.0", "1.24.0"},      {"1.9.9", "1.24.0"},
      {"1.24.0-rc.1", "1.24.0"}, {"1.24.0-alpha", "1.24.0-beta"},
      {"1.0.0-2", "1.0.0-10"},   {"1.0.0-9", "1.0.0-a"},
      {"1.2.3", "1.2.3+4"},      {"2.0.0", "10.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
    // Both directions are checked, so an ordering that calls a pair equal fails.
    EXPECT_LT(SemanticVersion::parse(c.lower), SemanticVersion::parse(c.higher));
    EXPECT_GT(SemanticVersion::parse(c.higher), SemanticVersion::parse(c.lower));
  }
  EXPECT_EQ(SemanticVersion::parse("1.2.3+4").text(), "1.2.3+4");
  // Parsing is strict: exactly three numbers, no "v" in front, no empty pre-release and nothing
  // after the version.
  for (const char* bad : {"", "1.2", "1.2.3.4", "v1.2.3", "1.2.3-", "1.2.3 x"}) {
    EXPECT_EQ(SemanticVersion::tryParse(bad), std::nullopt) << bad;
  }
}
