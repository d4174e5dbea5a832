#include <algorithm>
#include <vector>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

namespace {

// The tokens whose toJson is running on this thread, outermost first.
std::vector<const IToken*>& writingPath() {
  thread_local std::vector<const IToken*> path;
  return path;
}

}  // namespace

WritingGuard::WritingGuard(const IToken& token) {
  auto& path = writingPath();
  if (std::find(path.begin(), path.end(), &token) != path.end()) {
    throw vx::StateError(tokenTypeText(token.type()) +
                         ": the token is its own descendant; a token tree cannot hold a cycle");
  }
  path.push_back(&token);
}

WritingGuard::~WritingGuard() { writingPath().pop_back(); }

}  // namespace pdflib::tokens
