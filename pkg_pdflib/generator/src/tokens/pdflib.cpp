/*
 * Plays the root token: onBegin sets the library's logging and search paths, the children are
 * played one after another, and onEnd follows. The children are walked by a chain of futures
 * sharing one RootWalk. After each child comes a timer turn, then the controller is asked whether
 * to stop before the next child starts.
 */
#include "pkg_pdflib/generator/tokens/pdflib.hpp"

#include <chrono>
#include <filesystem>
#include <memory>

#include "pkg_core/async/timer.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_paths.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

namespace {

// One zero-delay timer turn: pending timer work runs before the play goes on.
vx::Future<void> timerTurn() {
  vx::Completer<void> done;
  auto timer = std::make_shared<std::unique_ptr<vx::Timer>>();
  *timer = std::make_unique<vx::Timer>(std::chrono::milliseconds(0),
                                       [done]() mutable { done.complete(); });
  // The callback holds the shared pointer so that the timer is not destroyed before it has fired.
  return done.future().then([timer] {});
}

// Position of the walk, shared by callbacks that may run after the call that created them has
// returned; index is the next child to play.
struct RootWalk {
  Pdflib* root;
  std::size_t index = 0;
};

vx::Future<void> playDocumentsFrom(std::shared_ptr<RootWalk> walk) {
  const TokenList& children = walk->root->children();
  if (walk->index >= children.size()) return vx::Future<void>::value();
  // The index moves on before the child plays, so the recursive call at the end of the chain takes
  // the next one.
  TokenPtr child = children[walk->index++];
  auto* player = dynamic_cast<TokenPlayer*>(child.get());
  if (player == nullptr) {
    return vx::Future<void>::error(std::make_exception_ptr(
        JsonTypeError(tokenTypeText(child->type()) + " is not a player token")));
  }
  // The child is linked to the root for the time it plays; the first step after doPlay clears the
  // link.
  child->setParent(walk->root);
  return player->doPlay()
      .then([child] { child->setParent(nullptr); })
      .then([] { return timerTurn(); })
      .then([walk] { return walk->root->controller().abort(); })
      .then(
          [walk](bool stop) { return stop ? vx::Future<void>::value() : playDocumentsFrom(walk); });
}

std::string bracketList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += items[i];
  }
  return out + "]";
}

}  // namespace

vx::Future<void> Pdflib::doPlay() {
  return vx::Future<void>::value()
      .then([this] { return onBegin(); })
      .then([this] { return playDocumentsFrom(std::make_shared<RootWalk>(RootWalk{this})); })
      .then([this] { return onEnd(); });
}

vx::Future<void> Pdflib::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  if (logging) {
    const auto log = FileExtension::withParent("pdflib.log", VXPaths::downloads());
    w.set_option("logging={filename=" + log.string() + " remove}");
  }
  c.dictData.basePath = basepath.empty() ? std::filesystem::current_path().string() : basepath;
  if (!searchpath.empty()) {
    std::size_t start = 0;
    // Sets one searchpath option per comma-separated part. For "a,b" the comma is at 1 and gives
    // "a"; from start 2 no comma is found, and the oversized count makes substr take "b" up to the
    // end.
    while (true) {
      const std::size_t comma = searchpath.find(',', start);
      w.set_option("searchpath={" + searchpath.substr(start, comma - start) + "}");
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // Only a base path given in the script is added to the search paths; the current directory used
  // as a fallback above is not.
  if (!basepath.empty()) w.set_option("searchpath={" + basepath + "}");
  if (verbose) {
    vx::Logger::get("Pdflib").info("SearchPaths=" +
                                   bracketList(ScriptController::readSearchPaths(w)));
  }
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
