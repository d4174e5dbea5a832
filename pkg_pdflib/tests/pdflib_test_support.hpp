#pragma once

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <kvtest/temp_dir.hpp>
#include <optional>
#include <pkg_core/logger.hpp>
#include <string>
#include <thread>
#include <vector>

#include "fake_library.hpp"

namespace pdflibtest {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Changes the current folder for the life of the object.
class CurrentDir {
 public:
  explicit CurrentDir(const fs::path& dir) : old_(fs::current_path()) {
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  ~CurrentDir() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// Runs `body` in a new thread, so that every per-thread cache and logger starts afresh.
template <class F>
void inFreshThread(F body) {
  std::exception_ptr failure;
  std::thread([&] {
    try {
      body();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  if (failure) std::rethrow_exception(failure);
}

// A binaries folder laid out like the bundle's, its libraries being the recording fake.
inline void addLibrary(const fs::path& binFolder, const std::string& relative,
                       const std::string& target = KV_FAKE_PDFLIB) {
  fs::path file = binFolder / relative;
  fs::create_directories(file.parent_path());
  fs::create_symlink(target, file);
}

inline std::string pdflibPath(const std::string& key,
                              const std::string& file = "libpdflib_java.so") {
  return "bin/pdflib/linux/java_" + key + "/" + file;
}

inline const char* kPlopPath = "bin/plop/linux/java_5_4_2/libplop_java.so";

// The records of this thread's loggers, as "logger LEVEL message".
class LogCapture {
 public:
  LogCapture()
      : subscription_(vx::Logger::subscribe([this](const vx::LogRecord& r) {
          lines_.push_back(r.loggerName + " " + std::string(r.level.name) + " " + r.message);
        })) {}
  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string> linesOf(const std::string& logger) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
      if (line.rfind(logger + " ", 0) == 0) out.push_back(line.substr(logger.size() + 1));
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
  vx::LogSubscription subscription_;
};

}  // namespace pdflibtest
