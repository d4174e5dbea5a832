/*
 * Replaces the desktop's file dialog in window tests, so a click on a folder button gets its path
 * without a dialog. Tests queue paths before the click; the future returned already holds its
 * value.
 */
#pragma once

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pkg_core_ui/vx_file_chooser_channel.hpp"

// The desktop chooser of the window tests: answers each call with the next queued path and keeps
// the calls.
class FakeChooser : public VXFileChooserChannel {
 public:
  std::deque<std::string> answers;
  std::vector<nlohmann::json> calls;
  vx::Future<nlohmann::json> invokeMethod(const std::string& method,
                                          const nlohmann::json& args) override {
    calls.push_back({{"method", method}, {"args", args}});
    // Stays empty when the queue has run out, which gives the no-choice result below: null for a
    // directory, an empty array otherwise.
    std::string path;
    if (!answers.empty()) {
      path = answers.front();
      answers.pop_front();
    }
    if (method == "getDirectoryPath") {
      return vx::Future<nlohmann::json>::value(path.empty() ? nlohmann::json()
                                                            : nlohmann::json(path));
    }
    return vx::Future<nlohmann::json>::value(path.empty() ? nlohmann::json::array()
                                                          : nlohmann::json::array({path}));
  }
};
