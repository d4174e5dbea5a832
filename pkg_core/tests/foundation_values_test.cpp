/*
 * Holds small values to their exact form: timestamp texts, generated ids, severity positions, the
 * not-implemented message and the build version's defaults. The tests share no data and may run in
 * any order.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "pkg_core/error_severity.hpp"
#include "pkg_core/not_implemented_exception.hpp"
#include "pkg_core/vx_build_version.hpp"
#include "pkg_core/vx_formatters_mixin.hpp"
#include "pkg_core/vx_uuid_factory.hpp"

namespace {

TEST(FormatTimestampTest, DashesAtOrBeforeTheEpochAndLocalMillisecondsAfterIt) {
  // The shared test main pins TZ=UTC.
  struct Case {
    const char* name;
    std::int64_t ms;
    const char* expected;
  } cases[] = {
      {"zero", 0, "--"},
      {"negative", -5, "--"},
      {"one millisecond", 1, "1970-01-01 00:00:00.001"},
      {"a later moment", 1765970000123, "2025-12-17 11:13:20.123"},
  };
  // 1765970000123 ms splits into 1765970000 whole seconds, which give the date and time, and a
  // rest of 123, which becomes ".123".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VXFormattersMixin::formatTimestamp(c.ms), c.expected);
  }
}

TEST(UuidFactoryTest, MakesDistinctLowerCaseVersion4Texts) {
  // The fixed 4 is the version digit. [89ab] is the variant: its two top bits are 10, which leaves
  // just these four digits.
  const std::regex v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string id = VXUuidFactory::instance().newUuid();
    EXPECT_TRUE(std::regex_match(id, v4)) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so 20 entries mean that no id came twice.
  EXPECT_EQ(seen.size(), 20u);
}

TEST(ErrorSeverityTest, PositionsAndTextForm) {
  // Positions start at 1, not at the 0 an enum has by default, so reordering the values breaks
  // this test.
  EXPECT_EQ(static_cast<int>(ErrorSeverity::error), 1);
  EXPECT_EQ(static_cast<int>(ErrorSeverity::warning), 2);
  EXPECT_EQ(static_cast<int>(ErrorSeverity::info), 3);
  EXPECT_EQ(ErrorSeverityExtension::toString(ErrorSeverity::warning), "ErrorSeverity.warning");
}

TEST(ApplicationValuesTest, NotImplementedTextAndBuildVersionDefaults) {
  EXPECT_STREQ(NotImplementedException().what(), "NotImplementedException: message=null");
  EXPECT_STREQ(NotImplementedException("view type").what(),
               "NotImplementedException: message=view type");

  VXBuildVersion none;
  EXPECT_EQ(none.packageName, "unknown");
  EXPECT_EQ(none.build, "Build 1970-01-01 - 00:00:00");
  EXPECT_EQ(none.revision, "Revision 0");
  EXPECT_EQ(none.version, "Version 0.0.0");
  EXPECT_EQ(none.versionNumber(), "0.0.0");
  // Only version is set and the other fields keep their defaults; the leading "Version " is cut
  // off.
  EXPECT_EQ((VXBuildVersion{.version = "Version 2.14.3"}).versionNumber(), "2.14.3");
}

}  // namespace
