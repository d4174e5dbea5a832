#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "kvtest/temp_dir.hpp"
#include "pkg_local_services/executable_lookup.hpp"

namespace servicetest {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Writes an executable shell script.
inline std::filesystem::path writeTool(const kvtest::TempDir& dir, const std::string& relative,
                                       const std::string& body) {
  auto path = dir.write(relative, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// A machine of stub tools: "path/" is the inherited PATH, "fixed/" stands in for the fixed
// folders. Services are per thread, so each run gets fresh ones.
class StubMachine {
 public:
  StubMachine() {
    std::filesystem::create_directories(dir_ / "path");
    std::filesystem::create_directories(dir_ / "fixed");
  }

  std::filesystem::path onPath(const std::string& name, const std::string& body = "exit 0") {
    return writeTool(dir_, "path/" + name, body);
  }
  std::filesystem::path inFixed(const std::string& name, const std::string& body = "exit 0") {
    return writeTool(dir_, "fixed/" + name, body);
  }
  const kvtest::TempDir& dir() const { return dir_; }

  // Runs `body` in a new thread (fresh services) on this machine's search paths; rethrows what
  // the body threw.
  void run(const std::function<void()>& body) const {
    ScopedEnv path("PATH", (dir_ / "path").string());
    std::exception_ptr failure;
    std::thread([&] {
      try {
        ExecutableLookup::setFixedFoldersForTesting((dir_ / "fixed").string());
        body();
      } catch (...) {
        failure = std::current_exception();
      }
    }).join();
    if (failure) std::rethrow_exception(failure);
  }

 private:
  kvtest::TempDir dir_{"kvtools"};
};

}  // namespace servicetest
