/*
 * Checks whether a text can stand as a URI reference and keeps it unchanged if so. tryParse scans
 * the characters first, then splits off the scheme, then looks at the port; nothing is decoded or
 * normalised.
 */
#include "pkg_manifest/uri.hpp"

#include <cctype>

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool validScheme(const std::string& scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Uri> Uri::tryParse(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
    // Two characters must follow the "%": "%41" passes, while "%4" ends too early and is refused.
    if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) {
      return std::nullopt;
    }
  }
  // A ":" before any "/", "?" or "#" ends a scheme.
  const size_t colon = text.find(':');
  const size_t delimiter = text.find_first_of("/?#");
  size_t rest = 0;
  // In "a/b:c" the slash comes first, so the colon belongs to the path and no scheme is checked.
  if (colon != std::string::npos && (delimiter == std::string::npos || colon < delimiter)) {
    if (!validScheme(text.substr(0, colon))) return std::nullopt;
    rest = colon + 1;
  }
  if (text.compare(rest, 2, "//") == 0) {
    const size_t authorityStart = rest + 2;
    const size_t authorityEnd = text.find_first_of("/?#", authorityStart);
    std::string authority = text.substr(authorityStart, authorityEnd == std::string::npos
                                                            ? std::string::npos
                                                            : authorityEnd - authorityStart);
    const size_t at = authority.rfind('@');
    // From "u@host:8080" this leaves "host:8080", so a colon in the user part is not taken for the
    // port's.
    if (at != std::string::npos) authority = authority.substr(at + 1);
    const size_t bracket = authority.rfind(']');
    const size_t portColon = authority.rfind(':');
    // The colons of an IPv6 address stand before the "]", so "[::1]" has no port, while "[::1]:80"
    // has port 80. An empty port, as in "host:", passes.
    if (portColon != std::string::npos && (bracket == std::string::npos || portColon > bracket)) {
      for (char c : authority.substr(portColon + 1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      }
    }
  }
  return Uri(text);
}
