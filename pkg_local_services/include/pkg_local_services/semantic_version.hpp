#pragma once

#include <compare>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A semantic version: major.minor.patch with optional pre-release ("-...") and build ("+...")
// parts, ordered by semantic-version rules (a pre-release sorts before its release; a build part
// sorts after the plain version).
class SemanticVersion {
 public:
  using Identifier = std::variant<long long, std::string>;

  SemanticVersion(long long major, long long minor, long long patch);

  // Throws vx::FormatException naming the text when it is not a version.
  static SemanticVersion parse(const std::string& text);
  static std::optional<SemanticVersion> tryParse(const std::string& text);

  long long major() const { return major_; }
  long long minor() const { return minor_; }
  long long patch() const { return patch_; }
  bool isPreRelease() const { return !preRelease_.empty(); }
  // The text the version was read from (or built as "major.minor.patch").
  const std::string& text() const { return text_; }

  std::strong_ordering operator<=>(const SemanticVersion& other) const;
  bool operator==(const SemanticVersion& other) const {
    return (*this <=> other) == std::strong_ordering::equal;
  }

 private:
  SemanticVersion() = default;

  long long major_ = 0;
  long long minor_ = 0;
  long long patch_ = 0;
  std::vector<Identifier> preRelease_;
  std::vector<Identifier> build_;
  std::string text_;
};
