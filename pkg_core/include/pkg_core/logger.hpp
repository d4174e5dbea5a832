#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pkg_core/log_level.hpp"
#include "pkg_core/log_record.hpp"

namespace vx {

namespace detail {
struct LogListenerSlot;
}

// A listener's registration on the record stream. Cancelling (or destroying) it removes the
// listener; a cancelled listener gets no further records, also while a record is being delivered.
class [[nodiscard]] LogSubscription {
 public:
  LogSubscription() = default;
  LogSubscription(LogSubscription&& other) noexcept = default;
  LogSubscription& operator=(LogSubscription&& other) noexcept;
  LogSubscription(const LogSubscription&) = delete;
  LogSubscription& operator=(const LogSubscription&) = delete;
  ~LogSubscription();

  void cancel();
  bool isActive() const;

 private:
  friend class Logger;
  explicit LogSubscription(std::shared_ptr<detail::LogListenerSlot> slot);
  std::shared_ptr<detail::LogListenerSlot> slot_;
};

// A named logger. Loggers, the root level and the record stream exist once per thread: records
// written in one thread reach only the listeners subscribed in that thread.
//
// A logger without a level of its own uses the root level (INFO until set). Every record that
// passes its logger's level goes, synchronously and in subscription order, to every listener of
// the thread's record stream. Nothing is printed by default: whoever subscribes decides.
class Logger {
 public:
  using Listener = std::function<void(const LogRecord&)>;

  // The thread's logger of that name, made on first use; the reference stays valid for the
  // life of the thread. Use it only in that thread.
  static Logger& get(const std::string& name);
  // The thread's root logger (name ""), whose level is the default of every other logger.
  static Logger& root();

  // Adds a listener to the thread's record stream.
  static LogSubscription subscribe(Listener listener);

  const std::string& name() const { return name_; }

  // The effective level: the logger's own level, or the root level when it has none.
  LogLevel level() const;
  // Sets the logger's own level; std::nullopt makes it follow the root level again (on the root
  // it restores the default INFO).
  void setLevel(std::optional<LogLevel> level);

  bool isLoggable(LogLevel level) const { return level >= this->level(); }

  void log(LogLevel level, const std::string& message,
           std::optional<std::string> error = std::nullopt,
           std::optional<std::string> stackTrace = std::nullopt);

  void finest(const std::string& message) { log(LogLevel::FINEST, message); }
  void finer(const std::string& message) { log(LogLevel::FINER, message); }
  void fine(const std::string& message) { log(LogLevel::FINE, message); }
  void config(const std::string& message) { log(LogLevel::CONFIG, message); }
  void info(const std::string& message) { log(LogLevel::INFO, message); }
  void warning(const std::string& message) { log(LogLevel::WARNING, message); }
  void severe(const std::string& message, std::optional<std::string> error = std::nullopt,
              std::optional<std::string> stackTrace = std::nullopt) {
    log(LogLevel::SEVERE, message, std::move(error), std::move(stackTrace));
  }
  void shout(const std::string& message) { log(LogLevel::SHOUT, message); }

  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

 private:
  explicit Logger(std::string name) : name_(std::move(name)) {}
  friend struct LoggerRegistry;

  std::string name_;
  std::optional<LogLevel> level_;
};

}  // namespace vx
