/*
 * Keeps named loggers and a list of listeners for each thread, and hands every accepted record to
 * the listeners of the thread that logs it. A listener's slot is shared between that list and its
 * subscription. Cancelling only clears the slot's flag; the list drops the slot at the next
 * subscribe on its own thread. Sequence numbers come from one counter for all threads.
 */
#include "pkg_core/logger.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace vx {

namespace detail {
struct LogListenerSlot {
  Logger::Listener listener;
  // Atomic because a subscription may be cancelled from another thread than the one it listens on.
  std::atomic<bool> active{true};
};
}  // namespace detail

// The loggers and listeners of one thread.
struct LoggerRegistry {
  std::unordered_map<std::string, std::unique_ptr<Logger>> loggers;
  std::vector<std::shared_ptr<detail::LogListenerSlot>> listeners;
  Logger rootLogger{""};

  static LoggerRegistry& current() {
    thread_local LoggerRegistry registry;
    return registry;
  }

  // Loggers are never taken out of the map, so the returned reference holds until the thread ends.
  Logger& get(const std::string& name) {
    if (name.empty()) return rootLogger;
    auto it = loggers.find(name);
    if (it == loggers.end()) {
      it = loggers.emplace(name, std::unique_ptr<Logger>(new Logger(name))).first;
    }
    return *it->second;
  }

  // Run from subscribe and not from cancel, because a cancel on another thread must not touch this
  // unguarded vector.
  void pruneCancelled() {
    std::erase_if(listeners, [](const auto& slot) { return !slot->active.load(); });
  }
};

namespace {
std::atomic<std::int64_t> nextSequenceNumber{0};
}  // namespace

LogSubscription::LogSubscription(std::shared_ptr<detail::LogListenerSlot> slot)
    : slot_(std::move(slot)) {}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
  // Without this check, assigning a subscription to itself would cancel it.
  if (this != &other) {
    cancel();
    slot_ = std::move(other.slot_);
  }
  return *this;
}

LogSubscription::~LogSubscription() { cancel(); }

// A second call finds no slot and does nothing. A log call that has already passed its check of
// the flag may still run the listener once more.
void LogSubscription::cancel() {
  if (slot_) {
    slot_->active = false;
    slot_.reset();
  }
}

bool LogSubscription::isActive() const { return slot_ && slot_->active.load(); }

Logger& Logger::get(const std::string& name) { return LoggerRegistry::current().get(name); }

Logger& Logger::root() { return LoggerRegistry::current().rootLogger; }

LogSubscription Logger::subscribe(Listener listener) {
  auto& registry = LoggerRegistry::current();
  registry.pruneCancelled();
  auto slot = std::make_shared<detail::LogListenerSlot>();
  slot->listener = std::move(listener);
  registry.listeners.push_back(slot);
  return LogSubscription(std::move(slot));
}

LogLevel Logger::level() const {
  if (level_) return *level_;
  // The root must answer for itself here, or the call below would recurse without end.
  if (this == &root()) return LogLevel::INFO;
  return root().level();
}

void Logger::setLevel(std::optional<LogLevel> level) { level_ = level; }

void Logger::log(LogLevel level, const std::string& message, std::optional<std::string> error,
                 std::optional<std::string> stackTrace) {
  // Refused messages leave before the record is built and use up no sequence number.
  if (!isLoggable(level)) return;
  LogRecord record{level,
                   message,
                   name_,
                   std::chrono::system_clock::now(),
                   std::move(error),
                   std::move(stackTrace),
                   nextSequenceNumber.fetch_add(1)};
  // A snapshot, so that listeners may subscribe, cancel or log themselves while being called.
  auto snapshot = LoggerRegistry::current().listeners;
  for (const auto& slot : snapshot) {
    // Checked again for each slot, since a listener called earlier in this loop may have cancelled
    // a later one.
    if (!slot->active.load()) continue;
    try {
      slot->listener(record);
    } catch (const std::exception& e) {
      // Logging must not fail its caller; the broken listener is reported where it is still seen.
      std::cerr << "log listener failed on a record of '" << name_ << "': " << e.what() << '\n';
    }
  }
}

}  // namespace vx
