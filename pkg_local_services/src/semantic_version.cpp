/*
 * Reads semantic versions and puts them in order. tryParse matches the whole text, turns the three
 * numbers into integers and has splitIdentifiers cut the pre-release and build parts at their
 * dots; parse adds an exception for callers that need a version. The comparison goes from major to
 * build and stops at the first difference. The kept text plays no part in it, so "01.2.3" equals
 * "1.2.3".
 */
#include "pkg_local_services/semantic_version.hpp"

#include <regex>

#include "pkg_core/vx_exception.hpp"

namespace {

// "rc.1" becomes the text "rc" and the number 1; an empty text gives an empty list, which means
// that the part is absent.
std::vector<SemanticVersion::Identifier> splitIdentifiers(const std::string& text) {
  std::vector<SemanticVersion::Identifier> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string part =
        text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const bool numeric = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    // Up to 18 digits surely fit into a long long, so stoll cannot overflow here. Longer digit
    // runs stay text and sort after numbers.
    if (numeric && part.size() < 19) {
      parts.emplace_back(std::stoll(part));
    } else {
      parts.emplace_back(part);
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Numbers sort before texts; texts sort by their characters' codes.
std::strong_ordering compareIdentifier(const SemanticVersion::Identifier& a,
                                       const SemanticVersion::Identifier& b) {
  // The index is 0 for a number and 1 for a text, which puts numbers first. Equal indexes also
  // make the std::get calls below valid.
  if (a.index() != b.index()) return a.index() <=> b.index();
  // Compared as numbers, 2 comes before 10; as texts it would be the other way round.
  if (a.index() == 0) return std::get<0>(a) <=> std::get<0>(b);
  const int c = std::get<1>(a).compare(std::get<1>(b));
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::strong_ordering compareLists(const std::vector<SemanticVersion::Identifier>& a,
                                  const std::vector<SemanticVersion::Identifier>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto c = compareIdentifier(a[i], b[i]);
    if (c != 0) return c;
  }
  // When the shared entries are equal the shorter list comes first: "rc" before "rc.1".
  return a.size() <=> b.size();
}

}  // namespace

SemanticVersion::SemanticVersion(long long major, long long minor, long long patch)
    : major_(major),
      minor_(minor),
      patch_(patch),
      text_(std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch)) {}

std::optional<SemanticVersion> SemanticVersion::tryParse(const std::string& text) {
  static const std::regex pattern(
      R"(^(\d+)\.(\d+)\.(\d+)(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?(?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?$)");
  std::smatch m;
  // The whole text has to match, so surrounding spaces or a line break make it fail; callers trim
  // first.
  if (!std::regex_match(text, m, pattern)) return std::nullopt;
  SemanticVersion v;
  try {
    v.major_ = std::stoll(m[1].str());
    v.minor_ = std::stoll(m[2].str());
    v.patch_ = std::stoll(m[3].str());
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
  // A group that took no part in the match gives an empty string and thus an empty list.
  v.preRelease_ = splitIdentifiers(m[4].str());
  v.build_ = splitIdentifiers(m[5].str());
  v.text_ = text;
  return v;
}

SemanticVersion SemanticVersion::parse(const std::string& text) {
  auto v = tryParse(text);
  if (!v) throw vx::FormatException("Could not parse \"" + text + "\" as a version.");
  return *v;
}

// 1.24.0-rc.1 < 1.24.0 < 1.24.0+5: the first pair is decided by the pre-release step, the second
// by the build step. Equality uses this order too, so versions that differ only in their build
// part are not equal.
std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
  if (auto c = major_ <=> other.major_; c != 0) return c;
  if (auto c = minor_ <=> other.minor_; c != 0) return c;
  if (auto c = patch_ <=> other.patch_; c != 0) return c;
  // A pre-release comes before the release itself.
  if (preRelease_.empty() != other.preRelease_.empty()) {
    return preRelease_.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  if (auto c = compareLists(preRelease_, other.preRelease_); c != 0) return c;
  // A build part comes after the plain version.
  if (build_.empty() != other.build_.empty()) {
    return build_.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return compareLists(build_, other.build_);
}
