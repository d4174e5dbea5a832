/*
 * Reads a script's data tree into a tree of player tokens, plays it, and passes events to
 * listeners in turn. Data goes from `root` through JSON into the player tree, which doPlay stores
 * in playerRoot_ before starting it. Building that tree relies on an active factory shared through
 * IToken, so it happens under IToken::lock. The rest finds files along the PDF library's search
 * paths and remembers where it found them.
 */
#include "pkg_pdflib/generator/controller/script_controller.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/tokens/pdflib.hpp"

namespace pdflib::generator {

namespace {

// Clears the active factory when a reading section ends, also by an exception.
class ActiveFactoryReset {
 public:
  ActiveFactoryReset() = default;
  ~ActiveFactoryReset() { IToken::activeFactory() = nullptr; }
  ActiveFactoryReset(const ActiveFactoryReset&) = delete;
  ActiveFactoryReset& operator=(const ActiveFactoryReset&) = delete;
};

// A missing file gives false; a test that cannot be carried out, for instance for lack of access
// rights, throws instead of passing for missing.
bool fileExists(const std::string& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  if (error) {
    throw std::filesystem::filesystem_error("Cannot test the file", path, error);
  }
  return exists;
}

vx::Future<void> concurrentModification(const std::string& list) {
  return vx::Future<void>::error(
      std::make_exception_ptr(vx::StateError("Concurrent modification during iteration: " + list)));
}

// A handed-over tree is taken apart by the play; one that the caller (or another tree) still
// holds would be emptied under it, so its play is refused before anything of it is touched.
void requireSoleHolder(const std::shared_ptr<const tokens::Pdflib>& root) {
  // The count of 1 is the controller's own `root`, which arrives by reference and so adds no
  // holder. A null root is refused too.
  bool sole = root && root.use_count() == 1;
  if (sole) {
    for (const TokenPtr& document : root->children()) sole = sole && document.use_count() == 1;
  }
  if (!sole) {
    throw vx::StateError("ScriptController: a handed-over script is still held elsewhere");
  }
}

}  // namespace

ScriptController::ScriptController(PdflibWrapper& wrapper,
                                   std::shared_ptr<const tokens::Pdflib> root,
                                   ScriptHandover handover)
    : root(std::move(root)), wrapper(wrapper), tokenFactory(*this), handover_(handover) {}

ScriptController::~ScriptController() = default;

vx::Future<std::shared_ptr<ScriptController>> ScriptController::create(
    PdflibWrapper& wrapper, std::shared_ptr<const tokens::Pdflib> root, ScriptHandover handover) {
  try {
    auto controller = IToken::lock().synchronized([&] {
      ActiveFactoryReset reset;
      return std::shared_ptr<ScriptController>(
          new ScriptController(wrapper, std::move(root), handover));
    });
    return vx::Future<std::shared_ptr<ScriptController>>::value(std::move(controller));
  } catch (...) {
    return vx::Future<std::shared_ptr<ScriptController>>::error(std::current_exception());
  }
}

void ScriptController::addControllerListener(std::shared_ptr<IControllerListener> listener) {
  controllerListeners.push_back(std::move(listener));
}

vx::Future<void> ScriptController::doPlay() {
  try {
    if (handover_ == ScriptHandover::HandedOver && played_) {
      throw vx::StateError("ScriptController: a handed-over script plays once");
    }
    // Set before the reading, so a handed-over script whose reading fails cannot be played again
    // either: its tree may already be partly taken apart.
    played_ = true;
    playerRoot_ = IToken::lock().synchronized([&] {
      // Declared inside the section, so the factory is cleared while the lock is still held.
      ActiveFactoryReset reset;
      IToken::activeFactory() = &tokenFactory;
      std::shared_ptr<Pdflib> player = handover_ == ScriptHandover::HandedOver
                                           ? readHandedOver()
                                           : Pdflib::fromJson(*this, root->toJson());
      player->doValidate();
      return player;
    });
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
  return playerRoot_->doPlay();
}

// The same round trip through the JSON form, a document's children one at a time: each is
// written, let go of and read before the next, so a long script is held once, not as data tree,
// JSON form and player tree at the same time. Only for a tree handed over to the controller.
std::shared_ptr<Pdflib> ScriptController::readHandedOver() {
  // Must precede the copy of the fields, which holds the documents as well and would raise their
  // counts to 2.
  requireSoleHolder(root);
  tokens::PdflibFields fields = root->fields();
  root = std::make_shared<const tokens::Pdflib>(TokenList{}, fields.gridsize, fields);
  std::vector<TokenList> documentChildren;
  // With their children set aside, the documents go through JSON as empty shells. Two documents
  // with 3 and 2 children give lists of 3 and 2, and list i later fills document i of the player,
  // so the order must not change.
  for (const TokenPtr& document : fields.children) {
    documentChildren.push_back(std::move(document->children()));
    document->children().clear();
  }
  std::shared_ptr<Pdflib> player =
      Pdflib::fromJson(*this, tokens::Pdflib(fields.children, fields.gridsize, fields).toJson());
  fields.children.clear();
  for (std::size_t i = 0; i < documentChildren.size(); ++i) {
    TokenList& into = player->children()[i]->children();
    into.reserve(documentChildren[i].size());
    for (TokenPtr& child : documentChildren[i]) {
      const JsonMap json = child->toJson();
      // Frees the data token before its player token is built; `json` alone carries the content
      // between the two.
      child.reset();
      into.push_back(tokenFactory.fromJson(json));
    }
  }
  return player;
}

// Calls the listeners one after another, each once the future of the one before has completed. The
// lambda holds the Walk, so its index and call last until the chain ends; `self` is a bare
// pointer, so the controller must live that long too.
template <class Call>
vx::Future<void> ScriptController::dispatch(Call call) {
  struct Walk {
    ScriptController* self;
    Call call;
    std::size_t length;
    std::size_t index = 0;
    vx::Future<void> next(std::shared_ptr<Walk> walk) {
      auto& list = self->controllerListeners;
      // Checked before the end of the list, so a listener added by the last one is reported as
      // well. If the first of two listeners adds a third, the size is 3 instead of 2 and the
      // second is not called.
      if (list.size() != length) return concurrentModification("controllerListeners");
      if (index >= list.size()) return vx::Future<void>::value();
      std::shared_ptr<IControllerListener> listener = list[index++];
      return call(*listener).then([walk] { return walk->next(walk); });
    }
  };
  auto walk = std::make_shared<Walk>(Walk{this, std::move(call), controllerListeners.size()});
  try {
    // The first listener runs right here; what it throws becomes a failed future.
    return walk->next(walk);
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
}

vx::Future<void> ScriptController::dispatchControllerStartDocument() {
  return dispatch([](IControllerListener& l) { return l.onControllerStartDocument(); });
}
vx::Future<void> ScriptController::dispatchControllerEndDocument() {
  return dispatch([](IControllerListener& l) { return l.onControllerEndDocument(); });
}
vx::Future<void> ScriptController::dispatchControllerStartPage() {
  return dispatch([](IControllerListener& l) { return l.onControllerStartPage(); });
}
vx::Future<void> ScriptController::dispatchControllerEndPage() {
  return dispatch([](IControllerListener& l) { return l.onControllerEndPage(); });
}
// The message is captured by value because later listeners may run after the caller's string is
// gone.
vx::Future<void> ScriptController::dispatchControllerError(const std::string& message) {
  return dispatch([message](IControllerListener& l) { return l.onControllerError(message); });
}

vx::Future<void> ScriptController::dispatchTaskBatchProgression() {
  return vx::Future<void>::value();
}

// Asks the statuses in order and stops at the first that says true. Without any status the answer
// is false.
vx::Future<bool> ScriptController::abort() {
  struct Walk {
    ScriptController* self;
    std::size_t length;
    std::size_t index = 0;
    vx::Future<bool> next(std::shared_ptr<Walk> walk) {
      auto& list = self->abortStatuses;
      if (list.size() != length) {
        return vx::Future<bool>::error(std::make_exception_ptr(
            vx::StateError("Concurrent modification during iteration: abortStatuses")));
      }
      if (index >= list.size()) return vx::Future<bool>::value(false);
      std::shared_ptr<IAbortStatus> status = list[index++];
      return status->abort().then(
          [walk](bool stop) { return stop ? vx::Future<bool>::value(true) : walk->next(walk); });
    }
  };
  auto walk = std::make_shared<Walk>(Walk{this, abortStatuses.size()});
  return walk->next(walk);
}

// Paths are asked by number from 1 until one is empty, with 255 as the limit; a repeated path
// keeps its first position. Below version 10 the path comes directly, from 10 on as a string
// index, where -1 means none.
std::vector<std::string> ScriptController::readSearchPaths(PdflibWrapper& wrapper) {
  std::vector<std::string> paths;
  const bool below10 = wrapper.get_majorversion() < 10;
  for (int i = 1; i <= 255; ++i) {
    std::string item;
    if (below10) {
      item = wrapper.get_parameter("searchpath", i);
    } else {
      const double index = wrapper.get_option("searchpath", "resourcenumber=" + std::to_string(i));
      if (index != -1) item = wrapper.get_string(static_cast<std::int64_t>(index));
    }
    if (item.empty()) break;
    if (std::find(paths.begin(), paths.end(), item) == paths.end()) paths.push_back(item);
  }
  return paths;
}

std::vector<std::string> ScriptController::getSearchPaths() {
  // An empty result is not remembered: the library is asked again at the next call.
  if (searchPaths.empty()) searchPaths = readSearchPaths(wrapper);
  return searchPaths;
}

// A remembered path wins over a fresh look at the disk, and a name that exists as it stands is not
// remembered. logo.png found under /data gives /data/logo.png; a name found nowhere comes back
// unchanged, so a result does not prove that the file exists.
std::string ScriptController::locateFileResource(const std::string& name) {
  if (auto found = resolvedFiles.find(name); found != resolvedFiles.end()) return found->second;
  if (fileExists(name)) return name;
  for (const std::string& path : getSearchPaths()) {
    const std::string candidate = path + "/" + name;
    if (fileExists(candidate)) {
      resolvedFiles[name] = candidate;
      return candidate;
    }
  }
  return name;
}

// Unlike locateFileResource, this neither uses nor fills resolvedFiles, and it reads the search
// paths even if the name exists as it stands.
bool ScriptController::canLocateFileResource(const std::string& name) {
  const std::vector<std::string> paths = getSearchPaths();
  if (fileExists(name)) return true;
  for (const std::string& path : paths) {
    if (fileExists(path + "/" + name)) return true;
  }
  return false;
}

}  // namespace pdflib::generator
