/*
 * Checks how manifest text becomes a VXPackageManifest, including incomplete or malformed input.
 * In the bad cases here fromString does not throw: the reader writes to standard error and returns
 * what it had read so far. The tests therefore look at both the captured error text and the fields
 * left unset.
 */
#include <gtest/gtest.h>

#include "pkg_manifest/vx_package_manifest.hpp"

namespace {

// Reads `yaml` and gives what the reader wrote to standard error.
std::string readWithErrors(const std::string& yaml, VXPackageManifest& out) {
  testing::internal::CaptureStderr();
  out = VXPackageManifest::fromString(yaml);
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(ManifestReader, ReadsTheThreeLinesOfThePublishedVersion) {
  VXPackageManifest m(".");
  EXPECT_EQ(readWithErrors("name: my_app\nversion: 1.2.3+4\ndescription: My app.\n", m), "");
  EXPECT_EQ(m.name.value, "my_app");
  EXPECT_EQ(m.version.value->text(), "1.2.3+4");
  EXPECT_EQ(m.description.value, "My app.");
  EXPECT_FALSE(m.homepage.value);
  EXPECT_FALSE(m.dependencies.isPresent());
  EXPECT_FALSE(m.topics.isPresent());
  EXPECT_TRUE(m.unparsed.empty());
  EXPECT_EQ(m.toString(), "name: my_app\nversion: 1.2.3+4\ndescription: My app.");
}

// A missing key and a key without a value both give 0.0.0, and neither counts as unparsed.
TEST(ManifestReader, MissingOrEmptyVersionIsZero) {
  for (const char* yaml : {"name: a\n", "name: a\nversion:\n"}) {
    SCOPED_TRACE(yaml);
    const auto m = VXPackageManifest::fromString(yaml);
    EXPECT_EQ(m.version.value->text(), "0.0.0");
    EXPECT_TRUE(m.unparsed.empty());
  }
}

// Unlike a map without a version, these roots leave the version unset instead of 0.0.0.
TEST(ManifestReader, RootThatIsNoMapReadsNothing) {
  for (const char* yaml : {"", "just text", "- a\n- b\n"}) {
    SCOPED_TRACE(yaml);
    VXPackageManifest m(".");
    EXPECT_EQ(readWithErrors(yaml, m), "");
    EXPECT_FALSE(m.name.value);
    EXPECT_FALSE(m.version.value);
  }
}

// After the failing key nothing more arrives: in the first case both topics and the unknown key
// `extra` are missing, although they are well formed.
TEST(ManifestReader, WrongShapeStopsTheReadingThere) {
  struct Case {
    const char* name;
    const char* yaml;
    const char* error;
    bool topicsRead;
  } cases[] = {
      {"funding as a text", "name: a\nfunding: https://x.org\ntopics: [b]\nextra: 1\n",
       ".\nNotImplementedException: message=null\n", false},
      {"a number as version", "name: a\nversion: 1.0\ndescription: d\n", nullptr, false},
      {"yaml syntax error", "name: a\ntopics: [b\n", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VXPackageManifest m(".");
    const std::string error = readWithErrors(c.yaml, m);
    // A null `error` leaves the wording of the message open and checks just its shape: a first
    // line "." and two line breaks in all.
    if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_EQ(error.rfind(".\n", 0), 0u) << error;
      EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2);
    }
    EXPECT_EQ(m.topics.isPresent(), c.topicsRead);
    EXPECT_TRUE(m.unparsed.empty());
  }
  // The version that YAML reads as a number leaves the version and the description unset.
  const auto m = VXPackageManifest::fromString("name: a\nversion: 1.0\ndescription: d\n");
  EXPECT_EQ(m.name.value, "a");
  EXPECT_FALSE(m.version.value);
  EXPECT_FALSE(m.description.value);
}

// The key 7 is a number, not a text, so it is dropped instead of kept in unparsed. `custom` comes
// first in the input but last in the JSON, with its inner types intact.
TEST(ManifestReader, UnknownKeysAreKeptAndWrittenLast) {
  const auto m = VXPackageManifest::fromString(
      "custom:\n  inner: 1\n  list: [x]\nname: a\n7: dropped\nversion: 1.0.0\ndescription: d\n");
  ASSERT_EQ(m.unparsed.size(), 1u);
  EXPECT_EQ(m.unparsed[0].first, "custom");
  const auto json = m.toJson();
  EXPECT_EQ(
      json.dump(),
      R"({"name":"a","version":"1.0.0","description":"d","custom":{"inner":1,"list":["x"]}})");
}

// Seven entries are given, and `skipped` has no value, which leaves six. The output runs hosted,
// sdk, path, git, with names in alphabetical order within a kind. A dev_dependencies map holding
// just a null entry counts as absent.
TEST(ManifestReader, ReadsDependencyKindsAndWritesThemSorted) {
  const auto m = VXPackageManifest::fromString(R"(name: a
dependencies:
  zeta_git:
    git:
      url: https://example.org/zeta.git
      ref: main
  beta_path:
    path: ../beta
  omega_hosted: ^1.2.0
  skipped:
  alpha_git:
    git: https://example.org/alpha.git
  gamma_hosted:
    hosted: https://packages.example.org
    version: ">=1.0.0 <2.0.0"
  sdk_pkg:
    sdk: toolkit
dev_dependencies:
  only_null:
)");
  ASSERT_TRUE(m.dependencies.isPresent());
  EXPECT_EQ(m.dependencies.value->size(), 6u);
  EXPECT_FALSE(m.dev_dependencies.isPresent());
  const auto deps = m.toJson()["dependencies"];
  EXPECT_EQ(
      deps.dump(),
      R"({"gamma_hosted":{"hosted":"https://packages.example.org","version":">=1.0.0 <2.0.0"},)"
      R"("omega_hosted":"^1.2.0","sdk_pkg":{"sdk":"toolkit"},"beta_path":{"path":"../beta"},)"
      R"("alpha_git":{"git":"https://example.org/alpha.git"},)"
      R"("zeta_git":{"git":{"url":"https://example.org/zeta.git","ref":"main"}}})");
}

// One bad entry discards the whole dependencies map and stops the reading before topics.
TEST(ManifestReader, BadDependencyValuesEndTheReading) {
  for (const char* value : {"3", "[a]", "{other: 1}", "{hosted: [x], version: ^1.0.0}"}) {
    SCOPED_TRACE(value);
    VXPackageManifest m(".");
    const std::string error =
        readWithErrors(std::string("name: a\ndependencies:\n  p: ") + value + "\ntopics: [t]\n", m);
    EXPECT_NE(error, "");
    EXPECT_FALSE(m.dependencies.isPresent());
    EXPECT_FALSE(m.topics.isPresent());
  }
}
