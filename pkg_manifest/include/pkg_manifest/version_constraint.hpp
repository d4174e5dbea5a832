#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_local_services/semantic_version.hpp"

// A set of allowed versions: "any", an exact version, a caret constraint ("^1.2.3": compatible
// versions), or a range of one or two comparisons (">=1.0.0 <2.0.0").
class VersionConstraint {
 public:
  // Throws vx::FormatException naming the text when it is not a constraint.
  static VersionConstraint parse(const std::string& text);

  bool allows(const SemanticVersion& version) const;
  // The constraint in its normal form: "any", "^1.2.3", "1.2.3" or the comparisons joined by one
  // blank.
  const std::string& text() const { return text_; }

 private:
  enum class Op { ge, gt, le, lt, eq };
  struct Bound {
    Op op;
    SemanticVersion version;
  };

  VersionConstraint() = default;

  std::vector<Bound> bounds_;  // all must hold; none: any version
  std::string text_;
};
