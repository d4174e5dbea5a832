#pragma once

#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib::generator {

class ScriptController;

// The playing behaviour of every player token: begin, play the children depth-first, end.
class TokenPlayer {
 public:
  virtual ~TokenPlayer() = default;

  ScriptController& controller() const;
  // Binds the controller; a second binding is a state error.
  void bindController(ScriptController& controller);

  // Does nothing unless the token defines it.
  virtual vx::Future<void> onBegin() { return vx::Future<void>::value(); }
  virtual vx::Future<void> onEnd() { return vx::Future<void>::value(); }
  // onBegin, each child's doPlay with its parent set, onEnd; stops at the first failure.
  // The children are read only once onBegin has completed: a page's onBegin first announces the
  // page's start to the controller's listeners, so a listener may give the page its content then
  // (pages made as they are begun rest on this; player_controller_test holds it). A page's
  // children are let go of once it is played.
  virtual vx::Future<void> doPlay();

  // The one normalisation of a file name of the script (user prefix, share paths, percent
  // decoding, escapes); remembered per name for the whole program.
  static std::string doCleanFilename(const std::string& name);

  // Plays `children` in order with `parent` set on each while it plays.
  static vx::Future<void> playChildren(IToken& parent, const TokenList& children);

 protected:
  // The token that this behaviour plays.
  virtual IToken& token() = 0;

 private:
  ScriptController* controller_ = nullptr;
};

}  // namespace pdflib::generator
