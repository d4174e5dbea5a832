// A token script played through the wrapper over our real PDF engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <pkg_core/async/fake_scheduler.hpp>
#include <pkg_core/async/microtask.hpp>
#include <pkg_pdflib/generator/controller/script_controller.hpp>
#include <pkg_pdflib_tokens/colors.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/fonts.hpp>
#include <pkg_pdflib_tokens/loadfont.hpp>
#include <pkg_pdflib_tokens/makespotcolor.hpp>
#include <pkg_pdflib_tokens/page.hpp>

#include "engine_play_support.hpp"

using namespace pdflibtest;
using testing::HasSubstr;
namespace tok = pdflib::tokens;

namespace {

// Builds a token tree with a font, a spot colour and two pages, validates it, plays it through a
// controller over the engine wrapper, then has qpdf and pdfinfo judge the written file. The
// controller is created and played asynchronously, so both steps go through awaitPlay with the
// fake scheduler. Engine errors reach the test through a listener, which is registered between
// those two steps.
TEST(PlayerEngineTest, PlaysADocumentWithPagesFontsAndColoursIntoAPdf) {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  // Has to stop the test before the next statement, because building a std::string from a null
  // pointer is undefined.
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  EnvVar env("PKG_PDFLIB", std::string(bundle) + "/data/assets/packages/pkg_pdflib");
  vx::FakeScheduler scheduler;
  vx::ScopedScheduler scoped(scheduler);
  kvtest::TempDir temp;
  // Nothing in this test creates the out folder, so the path also covers writing into a folder
  // that is not there yet.
  const std::string pdf = (temp / "out" / "slips.pdf").string();

  tok::DocumentFields fields;
  fields.title = "Packliste";
  fields.tempdirname = temp.path().string();
  tok::PageFields landscape;
  landscape.width = "842";
  // Page sizes are strings, and the blanks around this one are deliberate input: page 2 must still
  // come out as 842 x 595.
  landscape.height = " 595 ";
  auto document = std::make_shared<tok::Document>(
      pdflib::TokenList{
          std::make_shared<tok::Fonts>(
              tok::FontsFields{.children = {std::make_shared<tok::Loadfont>(tok::LoadfontFields{
                                   .name = "Arial", .filename = "Arial.ttf"})}}),
          std::make_shared<tok::Colors>(tok::ColorsFields{
              .children = {std::make_shared<tok::Makespotcolor>(tok::MakespotcolorFields{
                  .name = "Brand", .c = "0", .m = "0.5", .y = "1", .k = "0"})}}),
          std::make_shared<tok::Page>(pdflib::TokenList{}),
          std::make_shared<tok::Page>(pdflib::TokenList{}, landscape)},
      pdf, (temp / "part.pdf").string(), fields);
  tok::PdflibFields rootFields;
  rootFields.showgrid = true;
  auto root = std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 20, rootFields);
  root->doValidate();

  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  auto controller =
      awaitPlay(scheduler, pdflib::generator::ScriptController::create(wrapper, root));
  auto listener = std::make_shared<ErrorListener>();
  controller->addControllerListener(listener);
  awaitPlay(scheduler, controller->doPlay());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(listener->errors.empty()) << listener->errors.front();
  ASSERT_TRUE(controller->dictData.fontHandles.empty());  // cleared with the document
  wrapper.delete_();

  EXPECT_FALSE(std::filesystem::exists(temp / "part.pdf"));
  EXPECT_THAT(run("qpdf --check '" + pdf + "'"), HasSubstr("No syntax or stream encoding errors"));
  // With a page range pdfinfo prints one size line for each page; without -l it would report a
  // single page size and the two checks below could not match.
  const std::string info = run("pdfinfo -l 2 '" + pdf + "'");
  EXPECT_THAT(info, HasSubstr("Title:           Packliste"));
  EXPECT_THAT(info, HasSubstr("Pages:           2"));
  EXPECT_THAT(info, HasSubstr("Page    1 size:  595 x 842 pts"));
  EXPECT_THAT(info, HasSubstr("Page    2 size:  842 x 595 pts"));
}

}  // namespace
