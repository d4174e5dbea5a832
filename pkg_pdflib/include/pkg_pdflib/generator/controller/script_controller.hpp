#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib/generator/factories/token_factory.hpp"
#include "pkg_pdflib/generator/interfaces/i_abort_status.hpp"
#include "pkg_pdflib/generator/interfaces/i_controller_dispatcher.hpp"
#include "pkg_pdflib/generator/interfaces/i_controller_listener.hpp"
#include "pkg_pdflib/generator/interfaces/i_task_dispatcher.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"
#include "pkg_pdflib_tokens/pdflib.hpp"

namespace pdflib::generator {

class Pdflib;

// Who holds the data tree a controller plays. Kept: the caller keeps it, and the play leaves it
// whole. HandedOver: the caller gives the tree up and keeps no other reference to it or to its
// documents (doPlay refuses a tree still held elsewhere, with vx::StateError, and leaves it
// whole); the controller takes it apart as it reads it (each document's children are moved out
// and let go of one at a time, a page's tokens once the page is played), so a long script is not
// held twice. A handed-over script plays once.
enum class ScriptHandover { Kept, HandedOver };

// Plays one token script through one open wrapper, which stays the caller's. The player tokens
// reach everything they share (state, listeners, file lookup) through it.
class ScriptController : public IAbortStatus, public IControllerDispatcher, public ITaskDispatcher {
 public:
  // Made under the generator's lock; the controller must outlive its doPlay.
  static vx::Future<std::shared_ptr<ScriptController>> create(
      PdflibWrapper& wrapper, std::shared_ptr<const tokens::Pdflib> root,
      ScriptHandover handover = ScriptHandover::Kept);
  ~ScriptController() override;

  void addControllerListener(std::shared_ptr<IControllerListener> listener);
  // Writes the data tree's JSON form, reads it into player tokens, checks and plays them. A
  // handed-over script fails with vx::StateError when it is played a second time or is still
  // held elsewhere.
  vx::Future<void> doPlay();

  vx::Future<bool> abort() override;
  vx::Future<void> dispatchControllerStartDocument() override;
  vx::Future<void> dispatchControllerEndDocument() override;
  vx::Future<void> dispatchControllerStartPage() override;
  vx::Future<void> dispatchControllerEndPage() override;
  vx::Future<void> dispatchControllerError(const std::string& message) override;
  vx::Future<void> dispatchTaskBatchProgression() override;

  // PDFlib's search paths without repeats, read once.
  std::vector<std::string> getSearchPaths();
  // The name itself when that file exists, else the first search path that holds it (cached),
  // else the name unchanged.
  std::string locateFileResource(const std::string& name);
  bool canLocateFileResource(const std::string& name);

  // The search paths that PDFlib holds now, in order, each at its first position only.
  static std::vector<std::string> readSearchPaths(PdflibWrapper& wrapper);

  // The data tree. Once read into player tokens a handed-over tree keeps only its root's own
  // fields.
  std::shared_ptr<const tokens::Pdflib> root;
  PdflibWrapper& wrapper;
  DictData dictData;
  std::vector<std::shared_ptr<IControllerListener>> controllerListeners;
  std::vector<std::shared_ptr<IAbortStatus>> abortStatuses;
  std::vector<std::shared_ptr<ITaskListener>> taskListeners;
  std::vector<std::filesystem::path> writtenFiles;
  int strokeFillDepth = 0;
  bool pageTopdown = true;
  bool inMemory = false;
  TokenFactory tokenFactory;
  std::vector<std::string> searchPaths;
  std::map<std::string, std::string> resolvedFiles;

  // The player tree of the running play (none before doPlay has read the script).
  std::shared_ptr<Pdflib> playerRoot() const { return playerRoot_; }

 private:
  ScriptController(PdflibWrapper& wrapper, std::shared_ptr<const tokens::Pdflib> root,
                   ScriptHandover handover);
  template <class Call>
  vx::Future<void> dispatch(Call call);
  std::shared_ptr<Pdflib> readHandedOver();

  const ScriptHandover handover_;
  bool played_ = false;
  std::shared_ptr<Pdflib> playerRoot_;
};

}  // namespace pdflib::generator
