/*
 * Reads a constraint text into at most two comparisons and tests versions against them. parse
 * trims the text, handles "any" and the caret form on their own and scans the rest from left to
 * right, building the normal form as it goes; allows then needs only the bounds.
 */
#include "pkg_manifest/version_constraint.hpp"

#include "pkg_core/vx_exception.hpp"

namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The end of the version that starts at `from`.
size_t versionEnd(const std::string& text, size_t from) {
  const size_t end = text.find_first_of(" \t<>=^", from);
  return end == std::string::npos ? text.size() : end;
}

}  // namespace

VersionConstraint VersionConstraint::parse(const std::string& input) {
  const std::string text = trim(input);
  // Never returns; the return type only lets callers write "return fail()". The message quotes the
  // input untrimmed.
  const auto fail = [&]() -> VersionConstraint {
    throw vx::FormatException("Could not parse version \"" + input + "\".");
  };
  VersionConstraint c;
  if (text == "any") {
    c.text_ = "any";
    return c;
  }
  if (!text.empty() && text[0] == '^') {
    const auto v = SemanticVersion::tryParse(trim(text.substr(1)));
    if (!v) return fail();
    // Compatible: below the next major version, or for 0.x below the next minor one.
    const SemanticVersion upper = v->major() > 0 ? SemanticVersion(v->major() + 1, 0, 0)
                                                 : SemanticVersion(0, v->minor() + 1, 0);
    c.bounds_ = {{Op::ge, *v}, {Op::lt, upper}};
    c.text_ = "^" + v->text();
    return c;
  }
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    Op op = Op::eq;
    std::string opText;
    // The two-character signs come first; otherwise ">" would match the start of ">=" and leave
    // the "=" in front of the version.
    for (const auto& [sign, value] :
         {std::pair{">=", Op::ge}, {"<=", Op::le}, {">", Op::gt}, {"<", Op::lt}}) {
      if (text.compare(at, std::char_traits<char>::length(sign), sign) == 0) {
        op = value;
        opText = sign;
        at += opText.size();
        break;
      }
    }
    while (at < text.size() && text[at] == ' ') ++at;
    const size_t end = versionEnd(text, at);
    const auto v = SemanticVersion::tryParse(text.substr(at, end - at));
    if (!v) return fail();
    // An exact version cannot follow another bound; the check after the loop refuses one that
    // comes first with a second behind it.
    if (op == Op::eq && !c.bounds_.empty()) return fail();
    c.bounds_.push_back({op, *v});
    c.text_ += (c.text_.empty() ? "" : " ") + opText + v->text();
    at = end;
  }
  if (c.bounds_.empty() || c.bounds_.size() > 2) return fail();
  if (c.bounds_.size() == 2 && c.bounds_[0].op == Op::eq) return fail();
  return c;
}

bool VersionConstraint::allows(const SemanticVersion& version) const {
  // "any" has no bounds, so the loop is skipped and each version is allowed.
  for (const auto& b : bounds_) {
    const auto cmp = version <=> b.version;
    const bool ok = b.op == Op::ge   ? cmp >= 0
                    : b.op == Op::gt ? cmp > 0
                    : b.op == Op::le ? cmp <= 0
                    : b.op == Op::lt ? cmp < 0
                                     : cmp == 0;
    if (!ok) return false;
  }
  return true;
}
