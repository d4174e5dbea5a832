#pragma once

// Plays token scripts through a wrapper over the recording library and runs the thread's event
// steps (microtasks, a fake clock) until the play has finished.

#include <memory>
#include <pkg_core/async/fake_scheduler.hpp>
#include <pkg_core/async/microtask.hpp>
#include <pkg_pdflib/generator/controller/script_controller.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/pdflib.hpp>
#include <string>
#include <vector>

#include "pdflib.hpp"
#include "pdflib_test_support.hpp"

namespace pdflibtest {

namespace gen = pdflib::generator;
namespace tok = pdflib::tokens;

// Runs event steps until `future` is complete, then answers its outcome (rethrowing its error).
template <class T>
decltype(auto) await(vx::FakeScheduler& scheduler, const vx::Future<T>& future) {
  for (int i = 0; i < 10000 && !future.isCompleted(); ++i) {
    vx::drainMicrotasks();
    if (!future.isCompleted()) scheduler.advance(std::chrono::milliseconds(1));
  }
  return future.get();
}

// Every callback as one line, in order; optionally runs `onStartPage` inside the callback.
class RecordingListener : public gen::IControllerListener {
 public:
  explicit RecordingListener(std::vector<std::string>& lines, std::string name = "")
      : lines_(lines), name_(std::move(name)) {}
  vx::Future<void> onControllerStartDocument() override { return add("startDocument"); }
  vx::Future<void> onControllerEndDocument() override { return add("endDocument"); }
  vx::Future<void> onControllerStartPage() override {
    if (onStartPage) onStartPage();
    return add("startPage");
  }
  vx::Future<void> onControllerEndPage() override { return add("endPage"); }
  vx::Future<void> onControllerError(const std::string& message) override {
    return add("error " + message);
  }
  std::function<void()> onStartPage;

 private:
  vx::Future<void> add(const std::string& line) {
    lines_.push_back(name_ + line);
    return vx::Future<void>::value();
  }
  std::vector<std::string>& lines_;
  std::string name_;
};

// A wrapper over the recording library of the given version and a fake clock for the play.
class PlayerFixture {
 public:
  explicit PlayerFixture(const std::string& key = "10_0_0")
      : env_("PKG_PDFLIB", temp.path().string()), scoped_(scheduler) {
    addLibrary(temp.path(), pdflibPath(key));
    pdflib::Pdflib::setVersionKeyForTesting(key);
    const std::string major = key.substr(0, key.find('_'));
    fake.answer("PDF_get_majorversion", major);
    wrapper = std::make_unique<pdflib::PdflibWrapper>(pdflib::PdflibWrapperOptions{false});
    fake.reset();
    fake.answer("PDF_get_majorversion", major);
  }
  ~PlayerFixture() { pdflib::Pdflib::setVersionKeyForTesting(std::nullopt); }

  std::shared_ptr<gen::ScriptController> controller(
      std::shared_ptr<tok::Pdflib> root, gen::ScriptHandover handover = gen::ScriptHandover::Kept) {
    return await(scheduler, gen::ScriptController::create(*wrapper, std::move(root), handover));
  }
  // Plays the script; the controller stays for inspection.
  std::shared_ptr<gen::ScriptController> play(
      std::shared_ptr<tok::Pdflib> root, std::vector<std::string>* events = nullptr,
      gen::ScriptHandover handover = gen::ScriptHandover::Kept) {
    auto c = controller(std::move(root), handover);
    if (events) c->addControllerListener(std::make_shared<RecordingListener>(*events));
    await(scheduler, c->doPlay());
    return c;
  }
  // The calls of the play without the version queries and tracing noise.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (auto& line : fake.calls()) {
      if (line.rfind("PDF_get_majorversion", 0) != 0) out.push_back(line);
    }
    return out;
  }

  kvtest::TempDir temp;
  vx::FakeScheduler scheduler;
  FakeLibrary fake;
  std::unique_ptr<pdflib::PdflibWrapper> wrapper;

 private:
  EnvVar env_;
  vx::ScopedScheduler scoped_;
};

// A script of one page (top-down unless asked otherwise) holding `children`.
inline std::shared_ptr<tok::Pdflib> onePageScript(const kvtest::TempDir& temp,
                                                  pdflib::TokenList children, bool topdown = true) {
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  tok::PageFields page;
  if (!topdown) page.options = "topdown=false";
  auto document = std::make_shared<tok::Document>(
      pdflib::TokenList{std::make_shared<tok::Page>(std::move(children), page)},
      (temp / "r.pdf").string(), "", fields);
  return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 0, tok::PdflibFields{});
}

// What the page's content drew: the calls between the page's begin and end. Expressions query
// the document's resources; those queries are not drawing.
inline std::vector<std::string> drawnCalls(const PlayerFixture& f) {
  std::vector<std::string> out;
  bool on = false;
  for (const auto& line : f.calls()) {
    if (line.rfind("PDF_end_page", 0) == 0) break;
    if (on && line.rfind("PDF_get_", 0) != 0 && line.rfind("PDF_info_", 0) != 0)
      out.push_back(line);
    if (line.rfind("PDF_begin_page", 0) == 0) on = true;
  }
  return out;
}

}  // namespace pdflibtest
