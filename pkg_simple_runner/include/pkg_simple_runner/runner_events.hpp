#pragma once

#include <variant>

#include "pkg_simple_runner/worker_messages.hpp"

// A run has started.
struct BusyEvent {
  bool operator==(const BusyEvent&) const = default;
};

// How a run ended: its summary (errors or warnings in the log), or aborted by an error.
enum class RunOutcome { ok, warnings, errors, aborted };

// A run has ended, with or without failure.
struct ReadyEvent {
  RunOutcome outcome = RunOutcome::ok;
  bool operator==(const ReadyEvent&) const = default;
};

// The events of the runner on the UI thread's event bus.
using RunnerEvent = std::variant<BusyEvent, ReadyEvent, ClearEvent, ProgressEvent, ExceptionEvent>;
