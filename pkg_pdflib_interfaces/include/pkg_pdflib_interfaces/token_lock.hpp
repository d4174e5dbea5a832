#pragma once

#include <utility>

#include "pkg_core/vx_exception.hpp"

namespace pdflib {

// The generator's lock: one section at a time per thread. On the worker thread every awaited step
// runs as sequential code, so sections already run first come, first served; what is left to
// guard is re-entry, which would wait for itself forever and is refused instead.
class TokenLock {
 public:
  // Runs `section` holding the lock and answers its result; a failing section releases the lock
  // and its exception passes to the caller.
  template <typename Section>
  decltype(auto) synchronized(Section&& section) {
    if (held_) throw vx::StateError("TokenLock: a section is already running (not re-entrant)");
    Hold hold(held_);
    return std::forward<Section>(section)();
  }

  bool isHeld() const { return held_; }

 private:
  class Hold {
   public:
    explicit Hold(bool& held) : held_(held) { held_ = true; }
    ~Hold() { held_ = false; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    bool& held_;
  };

  bool held_ = false;
};

}  // namespace pdflib
