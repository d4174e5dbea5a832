#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "pkg_core/async/future.hpp"

// The flow of a choice in a file or folder selector, which both selector states go through.
namespace SelectorChoice {

// What a state lends the flow. The state may be gone before the chooser answers: every step
// checks `mounted` before it touches `picking` or rebuilds.
struct Selector {
  std::weak_ptr<bool> mounted;
  bool* picking = nullptr;
  std::function<void()> rebuild;

  bool shown() const {
    auto alive = mounted.lock();
    return alive && *alive;
  }
};

// Once `start` answers, the selector shows that it is picking while `pick` asks the chooser; an
// empty answer changes nothing, any other goes to `take`. When a step fails, `restore` puts back
// what the choice had changed, picking ends, and the failure goes to `onError`, or fails the
// returned future without one. `take` and `restore` are told whether the selector is still shown.
template <class Result>
vx::Future<void> choose(Selector selector, vx::Future<std::string> start,
                        std::function<vx::Future<Result>(const std::string&)> pick,
                        std::function<vx::Future<void>(const Result&, bool shown)> take,
                        std::function<void(bool shown)> restore,
                        std::function<void(std::exception_ptr)> onError) {
  return start
      .then([selector, pick, take](const std::string& text) {
        if (!selector.shown()) return vx::Future<void>::value();
        *selector.picking = true;
        selector.rebuild();
        return pick(text).then([selector, take](const Result& result) {
          if (selector.shown()) {
            *selector.picking = false;
            selector.rebuild();
          }
          if (result.isEmpty()) return vx::Future<void>::value();
          return take(result, selector.shown());
        });
      })
      .catchError([selector, restore, onError](std::exception_ptr error) {
        const bool shown = selector.shown();
        restore(shown);
        if (shown) {
          *selector.picking = false;
          selector.rebuild();
        }
        if (!onError) std::rethrow_exception(error);
        onError(error);
      });
}

}  // namespace SelectorChoice
