/*
 * Plays small scripts through the player's controller on a recording library and checks what the
 * listeners hear, which library calls are made and what is left of the script. A play reads the
 * caller's tree (root) into a second tree of player tokens (playerRoot) and works through its
 * documents and pages, waiting for the listeners at each start and end. A script may be kept by
 * the caller or handed over; a handed-over one is emptied on the way and can be played once.
 * Reading uses a factory pointer and a lock that are shared by the process, so both must be free
 * again after a play. The last tests cover the token factory and the cleaning of file names
 * without a play.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <pkg_core/async/timer.hpp>
#include <pkg_pdflib/generator/mixins/token_player.hpp>
#include <pkg_pdflib/generator/tokens/pdflib.hpp>
#include <pkg_pdflib_tokens/colors.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/fonts.hpp>
#include <pkg_pdflib_tokens/loadfont.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/tokens.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Builds a document that is written to name inside the fixture's temp folder, so each test's
// output stays in its own folder.
std::shared_ptr<tok::Document> document(const kvtest::TempDir& temp, const std::string& name,
                                        pdflib::TokenList children) {
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  return std::make_shared<tok::Document>(std::move(children), (temp / name).string(), "", fields);
}

// The grid size is passed twice, as an argument of its own and inside fields, so both agree.
std::shared_ptr<tok::Pdflib> script(pdflib::TokenList documents, tok::PdflibFields fields = {}) {
  return std::make_shared<tok::Pdflib>(std::move(documents), fields.gridsize, fields);
}

// Abort status that answers false until it has been asked the given number of times, then true
// from there on. With plays = 1 the first question already gets true.
class StopAfter : public gen::IAbortStatus {
 public:
  explicit StopAfter(int plays) : left_(plays) {}
  vx::Future<bool> abort() override { return vx::Future<bool>::value(--left_ <= 0); }

 private:
  int left_;
};

// Completes only when the fake clock has moved, so a dispatch that does not wait is seen.
class SlowListener : public RecordingListener {
 public:
  using RecordingListener::RecordingListener;
  // Returns an open future and records the event 5 ms later, when the timer fires. The callback
  // shares ownership of the completer, which therefore outlives this call.
  vx::Future<void> onControllerStartPage() override {
    auto done = std::make_shared<vx::Completer<void>>();
    timer_ = std::make_unique<vx::Timer>(std::chrono::milliseconds(5), [this, done] {
      RecordingListener::onControllerStartPage();
      done->complete();
    });
    return done->future();
  }

 private:
  // Held by the listener because the timer has to outlast the call that starts it; the next page
  // start replaces it.
  std::unique_ptr<vx::Timer> timer_;
};

// The slow listener comes first on purpose. If the controller did not wait for it, "2:startPage"
// would be recorded before "1:startPage".
TEST(PlayerControllerTest, ListenersAreAwaitedInOrder) {
  PlayerFixture f;
  std::vector<std::string> events;
  auto c = f.controller(
      script({document(f.temp, "a.pdf", {std::make_shared<tok::Page>(pdflib::TokenList{})})}));
  c->addControllerListener(std::make_shared<SlowListener>(events, "1:"));
  c->addControllerListener(std::make_shared<RecordingListener>(events, "2:"));
  await(f.scheduler, c->doPlay());
  EXPECT_THAT(events,
              ElementsAre("1:startDocument", "2:startDocument", "1:startPage", "2:startPage",
                          "1:endPage", "2:endPage", "1:endDocument", "2:endDocument"));
}

// A script handed over to the controller is let go of as the play goes (the data tree once it is
// written as JSON, each page's tokens once the page is played); the play itself is the same as
// for a script the caller keeps.
TEST(PlayerControllerTest, AScriptHandedOverPlaysTheSameAndIsLetGoOfAsThePlayGoes) {
  // Each call builds a new tree, since a handed-over one is used up. The pages differ in llx (10,
  // 20, 30), so pages swapped or repeated in the play would change the log.
  const auto makeScript = [](const kvtest::TempDir& temp) {
    pdflib::TokenList pages;
    for (int i = 0; i < 3; ++i) {
      pages.push_back(
          std::make_shared<tok::Page>(pdflib::TokenList{std::make_shared<tok::Rectangle>(
              tok::RectangleFields{.llx = 10 * (i + 1),
                                   .lly = 20,
                                   .urx = 110,
                                   .ury = 70,
                                   .children = {std::make_shared<tok::Stroke>(
                                       tok::StrokeFields{.color = "#0000FF"})}})}));
    }
    return script({document(temp, "a.pdf", std::move(pages))});
  };
  // The two fixtures have different temp folders, which appear in the logged paths. Replacing them
  // with one mark makes the logs comparable; the search ends because the mark does not contain the
  // folder's path.
  const auto withoutFolder = [](std::vector<std::string> calls, const kvtest::TempDir& temp) {
    for (std::string& call : calls) {
      for (std::size_t at; (at = call.find(temp.path().string())) != std::string::npos;) {
        call.replace(at, temp.path().string().size(), "<temp>");
      }
    }
    return calls;
  };

  // The recording library is one for the process: each fixture's calls are taken before the next.
  std::vector<std::string> keptCalls;
  {
    // The inner scope destroys this fixture before the second one is made.
    PlayerFixture keeping;
    const auto kept = makeScript(keeping.temp);
    auto c = keeping.play(kept);
    // The controller holds the very tree that was passed, not a copy, so the size check below
    // speaks for the caller's tree.
    EXPECT_EQ(c->root, kept);
    EXPECT_EQ(kept->children().front()->children().size(), 3u) << "the caller's tree stays whole";
    keptCalls = withoutFolder(keeping.calls(), keeping.temp);
  }

  PlayerFixture handing;
  // The script goes in as a temporary, so the test holds no pointer to it; a handed-over tree that
  // is still held elsewhere would be refused.
  auto handed = handing.play(makeScript(handing.temp), nullptr, gen::ScriptHandover::HandedOver);
  EXPECT_TRUE(handed->root->children().empty());
  // The player's own tree keeps its document and its three pages after the play; what goes is the
  // content of the pages.
  const auto& documents = handed->playerRoot()->children();
  ASSERT_EQ(documents.size(), 1u);
  ASSERT_EQ(documents.front()->children().size(), 3u);
  for (const auto& page : documents.front()->children()) EXPECT_TRUE(page->children().empty());

  const auto calls = withoutFolder(handing.calls(), handing.temp);
  EXPECT_EQ(keptCalls, calls);
  // Three pages with one rectangle of three PDF_lineto calls give 9. This guards against two logs
  // that are equal because neither draws anything.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.starts_with("PDF_lineto"); }),
            9);
}

// Who holds the tree is what the caller says, not who happens to hold it: a kept tree that no
// one else holds stays whole and plays again, and a handed-over one refuses a second play
// instead of playing the empty tree it has become.
TEST(PlayerControllerTest, OnlyAHandedOverScriptIsTakenApartAndItPlaysOnce) {
  PlayerFixture f;
  const auto onePage = [&] {
    return script(
        {document(f.temp, "a.pdf",
                  {std::make_shared<tok::Page>(pdflib::TokenList{std::make_shared<tok::Rectangle>(
                      tok::RectangleFields{.urx = 5, .ury = 5})})})});
  };
  // No handover is named here, so the tree counts as kept although the controller is its one
  // holder.
  auto kept = f.controller(onePage());
  await(f.scheduler, kept->doPlay());
  EXPECT_EQ(kept->root->children().front()->children().size(), 1u);
  // The second play passes by not throwing.
  await(f.scheduler, kept->doPlay());

  auto handed = f.controller(onePage(), gen::ScriptHandover::HandedOver);
  await(f.scheduler, handed->doPlay());
  EXPECT_TRUE(handed->root->children().empty());
  // The root is empty by now, so without the refusal this play would end quietly with no document
  // written.
  EXPECT_THROW(await(f.scheduler, handed->doPlay()), vx::StateError);
}

// A tree handed over is taken apart by the play, so one still held elsewhere (the whole tree or
// one of its documents) is refused before anything of it is touched.
TEST(PlayerControllerTest, AHandedOverScriptStillHeldElsewhereIsRefusedAndLeftWhole) {
  PlayerFixture f;
  const auto onePage = [&] {
    return document(f.temp, "a.pdf", {std::make_shared<tok::Page>(pdflib::TokenList{})});
  };
  // The variable held is a second owner of the whole tree, and that is what makes the play refuse
  // it.
  auto held = script({onePage()});
  auto handed = f.controller(held, gen::ScriptHandover::HandedOver);
  EXPECT_THROW(await(f.scheduler, handed->doPlay()), vx::StateError);
  EXPECT_EQ(held->children().front()->children().size(), 1u);

  // Here the root has one owner, but its document is also held by this variable. The variable
  // hides the helper function of the same name from here on; onePage was written above it and
  // still calls the helper.
  auto document = onePage();
  handed = f.controller(script({document}), gen::ScriptHandover::HandedOver);
  EXPECT_THROW(await(f.scheduler, handed->doPlay()), vx::StateError);
  EXPECT_EQ(document->children().size(), 1u);
}

// A page's children are read only once its start has been announced to the controller's
// listeners, so a listener may give an empty page its content then; each page is played with
// what it was given at its own start.
TEST(PlayerControllerTest, APagesChildrenAreReadOnlyAfterItsStartIsAnnounced) {
  PlayerFixture f;
  std::vector<std::string> events;
  auto c = f.controller(script({document(f.temp, "a.pdf",
                                         {std::make_shared<tok::Page>(pdflib::TokenList{}),
                                          std::make_shared<tok::Page>(pdflib::TokenList{})})}),
                        gen::ScriptHandover::HandedOver);
  auto listener = std::make_shared<RecordingListener>(events);
  std::size_t started = 0;
  // Fills the page that is just starting. started is the index of that page and is raised in the
  // same step, so the side is 10 for the first page and 20 for the second.
  listener->onStartPage = [&] {
    pdflib::IToken& page = *c->playerRoot()->children().front()->children().at(started++);
    const double side = 10.0 * static_cast<double>(started);
    // The rectangle goes through JSON because the player's tree needs tokens made by the
    // controller's factory, not the plain ones a caller builds.
    const pdflib::JsonMap json =
        tok::Rectangle(tok::RectangleFields{.urx = side,
                                            .ury = side,
                                            .children = {std::make_shared<tok::Stroke>(
                                                tok::StrokeFields{.color = "#0000FF"})}})
            .toJson();
    // The active factory is shared by the process, so it is set and cleared under the lock. It
    // must be in place while the JSON is read, as nested children such as the Stroke are read
    // through it.
    pdflib::IToken::lock().synchronized([&] {
      pdflib::IToken::activeFactory() = &c->tokenFactory;
      page.children().push_back(c->tokenFactory.fromJson(json));
      pdflib::IToken::activeFactory() = nullptr;
    });
  };
  c->addControllerListener(listener);
  await(f.scheduler, c->doPlay());
  ASSERT_EQ(started, 2u);
  std::vector<std::string> drawn;
  // Keeps page starts, lines and page ends, cut down to the function name, so that the order alone
  // is compared.
  for (const std::string& call : f.calls()) {
    if (call.starts_with("PDF_begin_page_ext") || call.starts_with("PDF_lineto") ||
        call.starts_with("PDF_end_page_ext")) {
      drawn.push_back(call.substr(0, call.find('(')));
    }
  }
  // Three lines between each page's begin and end show that both pages were drawn with the content
  // added at their start.
  EXPECT_THAT(drawn, ElementsAre("PDF_begin_page_ext", "PDF_lineto", "PDF_lineto", "PDF_lineto",
                                 "PDF_end_page_ext", "PDF_begin_page_ext", "PDF_lineto",
                                 "PDF_lineto", "PDF_lineto", "PDF_end_page_ext"));
}

TEST(PlayerControllerTest, AListenerAddedDuringADispatchFailsThatDispatch) {
  PlayerFixture f;
  std::vector<std::string> events;
  auto c = f.controller(
      script({document(f.temp, "a.pdf", {std::make_shared<tok::Page>(pdflib::TokenList{})})}));
  auto listener = std::make_shared<RecordingListener>(events);
  // The listener adds itself again while the controller is going through its list of listeners.
  listener->onStartPage = [&] { c->addControllerListener(listener); };
  c->addControllerListener(listener);
  EXPECT_THROW(
      {
        try {
          // The inner catch checks that the error names the list concerned and throws it on, so
          // that the outer check can still see its type.
          await(f.scheduler, c->doPlay());
        } catch (const vx::StateError& e) {
          EXPECT_THAT(e.what(), HasSubstr("controllerListeners"));
          throw;
        }
      },
      vx::StateError);
}

TEST(PlayerControllerTest, AnAbortStatusStopsAfterTheDocumentThatItAnswersTrueFor) {
  PlayerFixture f;
  auto c = f.controller(script({document(f.temp, "a.pdf", {}), document(f.temp, "b.pdf", {})}));
  // The status is asked after a document: a.pdf is finished, the answer is true, and b.pdf is not
  // begun.
  c->abortStatuses.push_back(std::make_shared<StopAfter>(1));
  await(f.scheduler, c->doPlay());
  ASSERT_EQ(c->writtenFiles.size(), 1u);
  EXPECT_EQ(c->writtenFiles[0], f.temp / "a.pdf");
}

TEST(PlayerControllerTest, SearchPathsAreReadOnceWithoutRepeatsAndFilesFoundThere) {
  PlayerFixture f;
  const auto a = f.temp / "a";
  const auto b = f.temp / "b";
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  { std::ofstream(b / "f.ttf") << "x"; }
  { std::ofstream(a / "g.ttf") << "x"; }
  { std::ofstream(b / "g.ttf") << "x"; }
  // The first folder is listed again as the third, to show that a repeat is dropped.
  const std::string paths[] = {a.string(), b.string(), a.string()};
  for (int i = 1; i <= 3; ++i) {
    // The library gives its search paths in two steps: the option for resource number i answers
    // with a string index (21, 22, 23), and PDF_get_string turns that index into the path.
    f.fake.answer("PDF_get_option(h, \"searchpath\", \"resourcenumber=" + std::to_string(i) + "\")",
                  std::to_string(20 + i));
    f.fake.answer("PDF_get_string(h, " + std::to_string(20 + i) + ", \"\")", paths[i - 1]);
  }
  auto c = f.controller(script({}));
  EXPECT_THAT(c->getSearchPaths(), ElementsAre(a.string(), b.string()));
  EXPECT_EQ(c->locateFileResource("f.ttf"), (b / "f.ttf").string());
  // g.ttf lies in both folders; the one in a wins because a comes first in the search paths.
  EXPECT_EQ(c->locateFileResource("g.ttf"), (a / "g.ttf").string());
  EXPECT_TRUE(c->canLocateFileResource("f.ttf"));
  EXPECT_FALSE(c->canLocateFileResource("none.ttf"));
  // A name that is not found comes back unchanged instead of raising an error, so a caller who
  // needs to know has to ask canLocateFileResource.
  EXPECT_EQ(c->locateFileResource("none.ttf"), "none.ttf");
  // The two files found are remembered, f.ttf and g.ttf; the failed name is not.
  EXPECT_EQ(c->resolvedFiles.size(), 2u);

  // A name present in the working folder is answered as it is and not remembered.
  CurrentDir here(f.temp.path());
  { std::ofstream("local.ttf") << "x"; }
  EXPECT_EQ(c->locateFileResource("local.ttf"), "local.ttf");
  EXPECT_FALSE(c->resolvedFiles.contains("local.ttf"));
}

TEST(PlayerControllerTest, AMissingFontIsReportedAndThePlayGoesOn) {
  PlayerFixture f;
  std::vector<std::string> events;
  // The font stands before the page, so its error has to arrive between the document's start and
  // the page's start.
  auto fonts = std::make_shared<tok::Fonts>(
      tok::FontsFields{.children = {std::make_shared<tok::Loadfont>(
                           tok::LoadfontFields{.name = "X", .filename = "/nowhere/x.ttf"})}});
  auto c = f.play(script({document(f.temp, "a.pdf",
                                   {fonts, std::make_shared<tok::Page>(pdflib::TokenList{})})}),
                  &events);
  EXPECT_THAT(events, ElementsAre("startDocument", "error File does not exist: /nowhere/x.ttf",
                                  "startPage", "endPage", "endDocument"));
  // The missing file is noticed before the library is asked to load the font.
  EXPECT_THAT(f.fake.calls("PDF_load_font"), testing::IsEmpty());
}

TEST(PlayerControllerTest, RootBeginSetsSearchPathsAndTheBasePath) {
  PlayerFixture f;
  tok::PdflibFields fields;
  // The text is split at each comma and empty parts are kept, so "a,,b" sets three paths, the
  // middle one empty. The base path follows as a fourth search path.
  fields.searchpath = "a,,b";
  fields.basepath = "/base";
  auto c = f.play(script({}, fields));
  EXPECT_THAT(
      f.fake.calls("PDF_set_option"),
      ElementsAre("PDF_set_option(h, \"searchpath={a}\")", "PDF_set_option(h, \"searchpath={}\")",
                  "PDF_set_option(h, \"searchpath={b}\")",
                  "PDF_set_option(h, \"searchpath={/base}\")"));
  // The base path is also stored in the controller's data, apart from the library option.
  EXPECT_EQ(c->dictData.basePath, "/base");
}

TEST(PlayerControllerTest, AReadingFailureLeavesNoActiveFactory) {
  PlayerFixture f;
  // A page straight under the root fails the check of the read tree.
  auto c = f.controller(
      script({std::make_shared<tok::Page>(pdflib::TokenList{}), document(f.temp, "a.pdf", {})}));
  // The check covers the whole tree before playing starts, so the valid document beside the page
  // is not begun either.
  EXPECT_THROW(await(f.scheduler, c->doPlay()), std::exception);
  // The factory belongs to the controller, so a pointer left behind would outlive it and also
  // affect the next read. The lock must be free again for the same reason: the next play needs it.
  EXPECT_EQ(pdflib::IToken::activeFactory(), nullptr);
  EXPECT_FALSE(pdflib::IToken::lock().isHeld());
  EXPECT_THAT(f.fake.calls("PDF_begin_document"), testing::IsEmpty());
}

TEST(PlayerFactoryTest, ReadsKindsByTheirExactNameAndSkipsEntriesThatAreNoMaps) {
  PlayerFixture f;
  auto c = f.controller(script({}));
  // childrenFromJson takes no factory as an argument, so one has to be active before it is called.
  pdflib::IToken::activeFactory() = &c->tokenFactory;
  const pdflib::JsonList children = {
      pdflib::Value(std::make_shared<pdflib::JsonMap>(pdflib::JsonMap{{"type", "Colors"}})),
      pdflib::Value(3),
      pdflib::Value(std::make_shared<pdflib::JsonMap>(pdflib::JsonMap{{"type", "Fonts"}}))};
  const pdflib::TokenList read = pdflib::IToken::childrenFromJson(children);
  // Three entries give two tokens: the number 3 is skipped without an error, and the order of the
  // others is kept.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->type(), pdflib::TokenType::Colors);
  // The factory makes player tokens, which can be played, not just the plain data tokens.
  EXPECT_NE(dynamic_cast<gen::TokenPlayer*>(read[1].get()), nullptr);
  // Names must match in case, and a Cdata entry is refused here like an unknown name.
  for (const char* type : {"colors", "Cdata", "Nothing"}) {
    EXPECT_THROW(c->tokenFactory.fromJson(pdflib::JsonMap{{"type", type}}), vx::ArgumentError)
        << type;
  }
  // A type that is missing or is no text is a fault in the JSON's shape and raises a different
  // error from an unknown name.
  EXPECT_THROW(c->tokenFactory.fromJson(pdflib::JsonMap{{"type", 3}}), pdflib::JsonTypeError);
  EXPECT_THROW(c->tokenFactory.fromJson(pdflib::JsonMap{}), pdflib::JsonTypeError);
  pdflib::IToken::activeFactory() = nullptr;
}

TEST(PlayerTokenTest, CleansFileNames) {
  // A part before "@" is dropped when a slash comes later and the text does not start with one, so
  // "x@y" stays whole. A server path with a share ending in "$" gets two leading backslashes and
  // backslashes throughout. Percent codes are decoded when they give valid UTF-8: "%20" becomes a
  // blank, while "bad%C3.pdf" is left alone because C3 needs a second byte. A plus sign is kept,
  // and a backslash before "#", "," or "=" is removed.
  const std::pair<const char*, const char*> cases[] = {
      {"user@host/dir/f.pdf", "host/dir/f.pdf"},
      {"/data/x@y", "/data/x@y"},
      {"x@y", "x@y"},
      {"@/x", "/x"},
      {"\\server\\share$\\dir/f.pdf", "\\\\server\\share$\\dir\\f.pdf"},
      {"\\\\server\\share$\\f.pdf", "\\\\server\\share$\\f.pdf"},
      {"My%20File.pdf", "My File.pdf"},
      {"a+b.pdf", "a+b.pdf"},
      {"100%.pdf", "100%.pdf"},
      {"bad%C3.pdf", "bad%C3.pdf"},
      {"x\\#1.pdf", "x#1.pdf"},
      {"%C3%A4\\,\\=.pdf", "\xC3\xA4,=.pdf"},
  };
  for (const auto& [raw, clean] : cases) {
    EXPECT_EQ(gen::TokenPlayer::doCleanFilename(raw), clean) << raw;
  }
}

}  // namespace
