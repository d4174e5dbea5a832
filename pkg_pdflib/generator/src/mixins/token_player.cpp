#include "pkg_pdflib/generator/mixins/token_player.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"

namespace pdflib::generator {

namespace {

// Raw file name to cleaned name, for the whole program; plays all run on the one worker flow.
std::unordered_map<std::string, std::string>& cleanFilenames() {
  static std::unordered_map<std::string, std::string> map;
  return map;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" bytes read as UTF-8; "+" stays. None when the text is no valid encoding.
std::optional<std::string> decodeUriComponent(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexDigit(text[i + 1]);
    const int lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (!StringExtension::isValidUtf8(out)) return std::nullopt;
  return out;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

}  // namespace

ScriptController& TokenPlayer::controller() const {
  if (controller_ == nullptr) throw vx::StateError("TokenPlayer: no controller bound");
  return *controller_;
}

void TokenPlayer::bindController(ScriptController& controller) {
  if (controller_ != nullptr) throw vx::StateError("TokenPlayer: the controller is set once");
  controller_ = &controller;
}

vx::Future<void> TokenPlayer::doPlay() {
  // Started from a completed future so that a begin that throws fails the returned future. The
  // children are taken after onBegin, not before: listeners of a page's start may fill them.
  return vx::Future<void>::value()
      .then([this] { return onBegin(); })
      .then([this] { return playChildren(token(), token().children()); })
      .then([this] { return onEnd(); });
}

namespace {

struct ChildWalk {
  IToken* parent;
  const TokenList* children;
  std::size_t expectedSize;
  std::size_t index = 0;
};

vx::Future<void> playFrom(std::shared_ptr<ChildWalk> walk) {
  if (walk->children->size() != walk->expectedSize) {
    return vx::Future<void>::error(std::make_exception_ptr(
        vx::StateError("Concurrent modification during iteration: children")));
  }
  if (walk->index >= walk->children->size()) return vx::Future<void>::value();
  TokenPtr child = (*walk->children)[walk->index];
  auto* player = dynamic_cast<TokenPlayer*>(child.get());
  if (player == nullptr) {
    return vx::Future<void>::error(std::make_exception_ptr(
        JsonTypeError(tokenTypeText(child->type()) + " is not a player token")));
  }
  child->setParent(walk->parent);
  return player->doPlay().then([walk, child] {
    child->setParent(nullptr);
    // A page is played once and closed; what it drew no longer needs its tokens, so a long
    // document holds the tokens of the page being played, not of every page before it.
    if (child->type() == TokenType::Page) TokenList().swap(child->children());
    ++walk->index;
    return playFrom(walk);
  });
}

}  // namespace

vx::Future<void> TokenPlayer::playChildren(IToken& parent, const TokenList& children) {
  return playFrom(std::make_shared<ChildWalk>(ChildWalk{&parent, &children, children.size()}));
}

std::string TokenPlayer::doCleanFilename(const std::string& name) {
  auto& cache = cleanFilenames();
  if (auto found = cache.find(name); found != cache.end()) return found->second;

  std::string t = name;
  if (const auto a = t.find('@'); a != std::string::npos) {
    const auto pos = [&](char c) {
      const auto p = t.find(c);
      return p == std::string::npos ? -1L : static_cast<long>(p);
    };
    if (static_cast<long>(a) < std::max(pos('\\'), pos('/'))) t = t.substr(a + 1);
  }
  if (t.starts_with('\\')) {
    for (char& c : t) {
      if (c == '/') c = '\\';
    }
    if (t.find('$') != std::string::npos && !t.starts_with("\\\\")) t = "\\" + t;
  }
  std::optional<std::string> decoded = decodeUriComponent(t);
  if (!decoded) return t;
  std::string result = std::move(*decoded);
  for (const char* escaped : {"+", "%", "&", ",", ":", ";", "=", "?", "@", "<", ">", "#", "$"}) {
    replaceAll(result, std::string("\\") + escaped, escaped);
  }
  cache.emplace(name, result);
  return result;
}

}  // namespace pdflib::generator
