/*
 * Plays a token tree into a PDF file under a fake clock and runs shell commands whose printed
 * output tells a test what was written. The play method of the fixture wraps the children in a
 * document and a root token, validates them, creates a controller over a fresh wrapper and drives
 * its futures on the one scheduler the fixture holds. Errors told to the listener come back as the
 * result, while an exception passes through to the test. Sources and outputs share one temporary
 * folder, so files of a test need distinct names.
 */
#pragma once

// Token trees played through the wrapper over our real PDF engine, and the poppler tools that
// check what it wrote.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pkg_core/async/fake_scheduler.hpp>
#include <pkg_core/async/microtask.hpp>
#include <pkg_pdflib/generator/controller/script_controller.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <string>
#include <vector>

#include "pdflib_test_support.hpp"

namespace pdflibtest {

namespace tok = pdflib::tokens;

// The output of a shell command with its error stream.
inline std::string run(const std::string& command) {
  // The exit status is dropped and a pipe that cannot be opened gives the empty text, so callers
  // judge a command by the words it prints.
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, n);
    }
    pclose(pipe);
  }
  return output;
}

// Microtasks run first and fake time moves 1 ms only if the future is still open. The cap of 10000
// rounds, ten seconds of fake time, keeps a stuck play from looping forever.
template <class T>
decltype(auto) awaitPlay(vx::FakeScheduler& scheduler, const vx::Future<T>& future) {
  for (int i = 0; i < 10000 && !future.isCompleted(); ++i) {
    vx::drainMicrotasks();
    if (!future.isCompleted()) scheduler.advance(std::chrono::milliseconds(1));
  }
  return future.get();
}

class ErrorListener : public pdflib::generator::IControllerListener {
 public:
  vx::Future<void> onControllerStartDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerStartPage() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndPage() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerError(const std::string& message) override {
    errors.push_back(message);
    return vx::Future<void>::value();
  }
  std::vector<std::string> errors;
};

class EnginePlayTest : public testing::Test {
 protected:
  // A constructor cannot use ASSERT macros, which return, so a missing bundle folder throws. The
  // scheduler is declared before its scope and so outlives it.
  EnginePlayTest() : scoped_(scheduler_) {
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    if (bundle == nullptr) throw std::runtime_error("run through ctest");
    env_.emplace("PKG_PDFLIB", std::string(bundle) + "/data/assets/packages/pkg_pdflib");
  }

  // Plays one document of `children` into `file`; answers the errors told to the listener.
  std::vector<std::string> play(pdflib::TokenList children, const std::string& file) {
    tok::DocumentFields fields;
    fields.tempdirname = temp.path().string();
    auto document = std::make_shared<tok::Document>(std::move(children), file, "", fields);
    auto root = std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 10.0);
    root->doValidate();
    pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
    auto controller =
        awaitPlay(scheduler_, pdflib::generator::ScriptController::create(wrapper, root));
    // Attached before doPlay, so that errors told during the play are collected.
    auto listener = std::make_shared<ErrorListener>();
    controller->addControllerListener(listener);
    awaitPlay(scheduler_, controller->doPlay());
    return listener->errors;
  }

  // A page of `width` x `height` whose middle is filled red, drawn straight through the wrapper.
  void redPage(const std::string& file, double width, double height, const std::string& text = "") {
    pdflib::PdflibWrapper w({.usePlopIfNeeded = false});
    // A failure here leaves this helper, not the calling test.
    ASSERT_GE(w.begin_document(file, ""), 0) << w.get_errmsg();
    w.begin_page_ext(width, height, "");
    w.setcolor("fill", "rgb", 1, 0, 0, 0);
    w.moveto(width / 4, height / 4);
    w.lineto(3 * width / 4, height / 4);
    w.lineto(3 * width / 4, 3 * height / 4);
    w.lineto(width / 4, 3 * height / 4);
    w.fill();
    if (!text.empty()) {
      w.setcolor("fill", "rgb", 0, 0, 0, 0);
      w.setfont(w.load_font("Arial", "unicode", ""), 10);
      w.show_xy(text, 2, 2);
    }
    w.end_page_ext("");
    w.end_document();
  }

  kvtest::TempDir temp;

 private:
  vx::FakeScheduler scheduler_;
  vx::ScopedScheduler scoped_;
  std::optional<EnvVar> env_;
};

}  // namespace pdflibtest
