#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

// The test side of the recording library: the same loaded copy that the code under test
// opens (the loader shares one copy per file), so its log and scripts are visible here.
class FakeLibrary {
 public:
  explicit FakeLibrary(const std::string& path = KV_FAKE_PDFLIB)
      : handle_(dlopen(path.c_str(), RTLD_NOW)) {
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
    reset_ = reinterpret_cast<void (*)()>(dlsym(handle_, "kvfake_reset"));
    answer_ = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle_, "kvfake_answer"));
    log_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "kvfake_log"));
    reset();
  }
  ~FakeLibrary() { dlclose(handle_); }
  FakeLibrary(const FakeLibrary&) = delete;
  FakeLibrary& operator=(const FakeLibrary&) = delete;

  void reset() { reset_(); }
  // `key` is a whole call line (as logged) or a function name.
  void answer(const std::string& key, const std::string& value) {
    answer_(key.c_str(), value.c_str());
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::string all = log_();
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(all.substr(start, end - start));
    }
    return lines;
  }
  // The calls whose line starts with `prefix`.
  std::vector<std::string> calls(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (auto& line : calls()) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  void* symbol(const char* name) const { return dlsym(handle_, name); }

 private:
  void* handle_;
  void (*reset_)();
  void (*answer_)(const char*, const char*);
  const char* (*log_)();
};
