/*
 * Checks both output forms of a manifest: toJson, mostly compared as compact dumps so that key
 * order counts, and toString, the YAML text. The input goes through fromString, so the
 * expectations also depend on what the reader drops or converts.
 */
#include <gtest/gtest.h>

#include "pkg_manifest/vx_package_manifest.hpp"

// vx_before_get is a command list and stays b, a. Platforms come in as a list but go out as a map
// with empty texts, an empty list is still written, and the funding entry with spaces is dropped
// because it is no URI.
TEST(ManifestWriter, ListsAreSortedExceptTheCommandLists) {
  const auto m = VXPackageManifest::fromString(
      "name: a\ntopics: [b, a]\nvx_before_get: [b, a]\nplatforms: [linux, android]\n"
      "ignored_advisories: []\nfunding: [https://b.org, 'not a uri', https://a.org]\n");
  const auto json = m.toJson();
  EXPECT_EQ(json["topics"].dump(), R"(["a","b"])");
  EXPECT_EQ(json["vx_before_get"].dump(), R"(["b","a"])");
  EXPECT_EQ(json["platforms"].dump(), R"({"android":"","linux":""})");
  EXPECT_EQ(json["ignored_advisories"].dump(), "[]");
  EXPECT_EQ(json["funding"].dump(), R"(["https://a.org","https://b.org"])");
}

TEST(ManifestWriter, TextFormDropsQuotesThatDoNotMatter) {
  const auto m = VXPackageManifest::fromString(R"(name: a
version: 1.2.3
description: "> folded look"
environment:
  sdk: ">=3.0.0 <4.0.0"
executables:
  tool: main
  other:
topics: ["it's"]
)");
  EXPECT_EQ(m.toString(),
            "name: a\n"
            "version: 1.2.3\n"
            "description: \"> folded look\"\n"
            "environment:\n"
            "  sdk: \">=3.0.0 <4.0.0\"\n"  // '>' would start a folded block
            "executables:\n"
            "  tool: main\n"
            "  other: \n"  // an empty text reads back as no script
            "topics:\n"
            "  - \"it's\"");
}

// Entries lacking a needed part vanish: the asset map without platforms, the font without a
// family, the capabilities key without a value. Types are settled too: weight 700 becomes the text
// "700", and the text "true" becomes a boolean for install_certificate.
TEST(ManifestWriter, ToolkitSectionAndMsixConfig) {
  const auto m = VXPackageManifest::fromString(R"(name: a
toolkit:
  uses-material-design: true
  assets:
    - images/logo.png
    - path: fonts/
      platforms: [linux]
    - path: nowhere/
  fonts:
    - family: Mono
      fonts:
        - asset: fonts/mono.ttf
          weight: 700
    - noFamily: x
msix_config:
  display_name: App
  install_certificate: "true"
  capabilities:
)");
  const auto json = m.toJson();
  EXPECT_EQ(json["toolkit"].dump(),
            R"({"uses-material-design":true,"assets":["images/logo.png",)"
            R"({"path":"fonts/","platforms":["linux"]}],)"
            R"("fonts":[{"family":"Mono","fonts":[{"asset":"fonts/mono.ttf","weight":"700"}]}]})");
  EXPECT_EQ(json["msix_config"].dump(), R"({"display_name":"App","install_certificate":true})");
}

// The comparison goes through JSON, so a changed type shows as well: in custom, 1 must come back
// as a number and "two" as a text.
TEST(ManifestWriter, TextFormReadsBackToTheSameManifest) {
  const auto m = VXPackageManifest::fromString(R"(name: a
version: 2.1.0-beta.1+7
description: An app.
homepage: https://example.org
environment:
  sdk: ^3.0.0
dependencies:
  hosted_pkg:
    hosted:
      url: https://packages.example.org
      version: ">=1.0.0 <2.0.0"
  git_pkg:
    git:
      url: https://example.org/g.git
      path: sub
screenshots:
  - description: Main window
    path: doc/main.png
toolkit:
  generate: false
  fonts:
    - family: Mono
      fonts:
        - asset: fonts/mono.ttf
          style: italic
vx_after_make: [b, a]
custom: {x: [1, "two"]}
)");
  const auto again = VXPackageManifest::fromString(m.toString());
  EXPECT_EQ(again.toJson().dump(2), m.toJson().dump(2)) << m.toString();
}

TEST(ManifestEntries, TextForms) {
  const auto m = VXPackageManifest::fromString(
      "name: a\ntopics: [x, y]\ntoolkit:\n  fonts:\n    - family: Mono\n      fonts:\n"
      "        - asset: m.ttf\n          weight: 700\n");
  EXPECT_EQ(m.name.toString(), "name: a");
  EXPECT_EQ(m.topics.toString(), "topics:\n  - x\n  - y\n");
  // The unset style is printed as null here, whereas toJson leaves it out.
  EXPECT_EQ(m.toolkit.fonts.toString(),
            "fonts:\n  - family: Mono, fonts:\n  - asset: m.ttf, style: null, weight: 700\n\n");
}
