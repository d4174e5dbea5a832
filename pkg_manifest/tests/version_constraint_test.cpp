/*
 * Pins the accepted spellings of version constraints, their normalized text and their limits, and
 * which texts Uri::tryParse takes.
 */
#include "pkg_manifest/version_constraint.hpp"

#include <gtest/gtest.h>

#include "pkg_core/vx_exception.hpp"
#include "pkg_manifest/uri.hpp"

// A caret allows versions below the next major one, or below the next minor one while the major is
// 0: ^1.2.3 refuses 2.0.0, ^0.2.3 already 0.3.0. `refused` is null for "any", which has no version
// to refuse.
TEST(VersionConstraint, ParsesAndAllows) {
  struct Case {
    const char* text;
    const char* normal;
    const char* allowed;
    const char* refused;
  } cases[] = {
      {"any", "any", "0.0.1", nullptr},
      {"^1.2.3", "^1.2.3", "1.9.0", "2.0.0"},
      {"^0.2.3", "^0.2.3", "0.2.9", "0.3.0"},
      {">=1.0.0 <2.0.0", ">=1.0.0 <2.0.0", "1.5.0", "2.0.0"},
      {">=1.0.0<2.0.0", ">=1.0.0 <2.0.0", "1.0.0", "0.9.9"},
      {"1.2.3", "1.2.3", "1.2.3", "1.2.4"},
      {"<= 3.0.0", "<=3.0.0", "3.0.0", "3.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto constraint = VersionConstraint::parse(c.text);
    EXPECT_EQ(constraint.text(), c.normal);
    EXPECT_TRUE(constraint.allows(SemanticVersion::parse(c.allowed)));
    if (c.refused) {
      EXPECT_FALSE(constraint.allows(SemanticVersion::parse(c.refused)));
    }
  }
  for (const char* bad : {"", "^", "1.2", ">=x", "1.0.0 2.0.0", ">1.0.0 <2.0.0 <3.0.0"}) {
    EXPECT_THROW(VersionConstraint::parse(bad), vx::FormatException) << bad;
  }
}

// The empty text and relative paths count as URIs. Refused are spaces, tabs, a cut-off percent
// escape, a scheme starting with a digit and a port that is no number.
TEST(Uri, ReadsLeniently) {
  for (const char* good : {"https://example.org/a?b#c", "../beta", "fonts/mono.ttf",
                           "mailto:x@example.org", "http://host:8080/", "a%20b", ""}) {
    EXPECT_TRUE(Uri::tryParse(good)) << good;
  }
  for (const char* bad : {"not a uri", "a%2", "1http://x", "http://host:port/", "tab\there"}) {
    EXPECT_FALSE(Uri::tryParse(bad)) << bad;
  }
}
