#pragma once

#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "kovaslip/kova_duvivedor_worker.hpp"

// Runs the job on a thread of its own, as the worker thread does: a new thread resolves its
// folders (the temp folder among them) afresh. An exception ends the run on `queue`, as it would
// reach the page.
inline void runOnNewThread(KovaDuvivedorWorker& worker, WorkerMessageQueue& queue) {
  std::thread([&] {
    try {
      worker.run();
    } catch (const std::exception& e) {
      queue.push(ExceptionEvent{std::current_exception(), "run ended: " + std::string(e.what()),
                                std::nullopt});
    }
  }).join();
}
