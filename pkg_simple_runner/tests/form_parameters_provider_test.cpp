#include "pkg_simple_runner/form_parameters_provider.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_simple_runner/gui_file.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/user_notice.hpp"

namespace {

class TestForm : public FormParametersProvider {
 public:
  std::optional<std::string> extra;
  nlohmann::ordered_json toJson() const override {
    auto map = FormParametersProvider::toJson();
    if (extra) map["extra"] = *extra;
    return map;
  }
  void fromJson(nlohmann::ordered_json& map) override {
    FormParametersProvider::fromJson(map);
    seenKeys = map.size();
    extra = guiText(map, "extra", {});
  }
  bool doValidate(const VXContext&) override { return true; }
  void holdFileForTest(std::filesystem::path file) { holdFile(std::move(file)); }
  std::size_t seenKeys = 0;
};

TEST(GuiJsonUserName, OnlyWholePathSegmentsAreReplaced) {
  EXPECT_EQ(GuiJsonUserName::hide("/home/anna/x /data/annabel/y", "anna"),
            "/home/<username>/x /data/annabel/y");
  EXPECT_EQ(GuiJsonUserName::hide("/anna/anna/", "anna"), "/<username>/<username>/");
  EXPECT_EQ(GuiJsonUserName::restore("/home/<username>/x", "anna"), "/home/anna/x");
}

TEST(FormParametersProvider, GuiFileRoundTripAndNotifications) {
  kvtest::TempDir dir;
  const auto base = dir / "duvivedor_p.md";
  TestForm writer;
  writer.setFile(base);
  writer.doWriteToGuiJson();
  EXPECT_FALSE(std::filesystem::exists(dir / "duvivedor_p.gui"))
      << "only \"file\": nothing written";
  writer.extra = "value";
  writer.doWriteToGuiJson();
  const auto text = kvtest::readFile(dir / "duvivedor_p.gui");
  EXPECT_NE(text.find("\n  \"extra\": \"value\""), std::string::npos) << text;

  // A write that fails (here for the file-size limit of a forked child) names the file and the
  // system's reason and keeps the earlier file whole.
  writer.extra = std::string(200, 'v');
  const auto child = kvtest::runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    writer.doWriteToGuiJson();
  });
  EXPECT_EQ(child.message,
            "Cannot write " + (dir / "duvivedor_p.gui").string() + ": File too large");
  EXPECT_EQ(kvtest::readFile(dir / "duvivedor_p.gui"), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no sibling stays";
  writer.extra = "value";

  TestForm reader;
  int notified = 0;
  reader.addListener([&] { ++notified; });
  reader.setFile(base);
  reader.setFile(base);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(reader.extra, "value");
  EXPECT_EQ(reader.seenKeys, 1u) << "\"file\" is taken by the base";

  // A .gui file written elsewhere moves the base file to its recorded place.
  dir.write("moved.gui", R"({"file": "/elsewhere/duvivedor_p.md", "extra": null})");
  reader.setFile(dir / "moved.md");
  EXPECT_EQ(reader.file()->string(), "/elsewhere/duvivedor_p.md");
  dir.write("nofile.gui", R"({"extra": "x"})");
  reader.setFile(dir / "nofile.md");
  EXPECT_FALSE(reader.file());
}

// A .gui file that cannot be taken leaves the form as it was, so a run cannot write one project's
// state into the other's file; the error names the file.
TEST(FormParametersProvider, BadGuiFileThrowsNamingItAndKeepsTheEarlierForm) {
  kvtest::TempDir dir;
  TestForm form;
  dir.write("good.gui", R"({"file": null, "extra": "earlier"})");
  form.setFile(dir / "good.md");
  form.holdFileForTest(dir / "good.md");
  int notified = 0;
  form.addListener([&] { ++notified; });
  for (const char* content : {"{not json", "[1, 2]", R"({"file": null, "extra": 12})"}) {
    const auto gui = dir.write("bad.gui", content);
    try {
      form.setFile(dir / "bad.md");
      ADD_FAILURE() << "taken: " << content;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind(gui.string() + ": ", 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
    }
    EXPECT_EQ(form.file(), dir / "good.md") << content;
    EXPECT_EQ(form.extra, "earlier") << content;
  }
  EXPECT_EQ(notified, 0);
}

// Only a regular file of sane size is read. A FIFO or a device would block or never end (a
// blocking open of the FIFO hangs this test until ctest's timeout), a folder is no form, and a
// large file is no form state either; each is refused at once, naming the file.
TEST(FormParametersProvider, GuiFileThatIsNoSmallRegularFileIsRefused) {
  using P = GuiFileError::Problem;
  kvtest::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    P problem;
  };
  const Case cases[] = {
      {"fifo", [](const auto& gui) { ASSERT_EQ(mkfifo(gui.c_str(), 0600), 0); }, P::notRegularFile},
      {"zero", [](const auto& gui) { std::filesystem::create_symlink("/dev/zero", gui); },
       P::notRegularFile},
      {"folder", [](const auto& gui) { std::filesystem::create_directory(gui); },
       P::notRegularFile},
      {"large",
       [&](const auto& gui) { dir.write(gui.filename(), std::string(2 << 20, ' ') + "{}"); },
       P::tooLarge},
      {"just-over",
       [&](const auto& gui) { dir.write(gui.filename(), std::string(kGuiFileLimit, ' ') + "{}"); },
       P::tooLarge},
  };
  TestForm form;
  form.setFile(dir / "earlier.md");
  for (const auto& c : cases) {
    const auto gui = dir / (std::string(c.name) + ".gui");
    c.make(gui);
    try {
      form.setFile(dir / (std::string(c.name) + ".md"));
      ADD_FAILURE() << c.name << " taken";
    } catch (const GuiFileError& e) {
      EXPECT_EQ(e.problem(), c.problem) << c.name;
      EXPECT_EQ(e.file(), gui) << c.name;
      EXPECT_EQ(std::string(e.what()).rfind(gui.string() + ": ", 0), 0u) << e.what();
    }
    EXPECT_EQ(form.file(), dir / "earlier.md") << c.name;
  }
  // A link to a small regular file is followed, and a file at the limit is still read.
  dir.write("target.json", R"({"file": null, "extra": "linked"})");
  std::filesystem::create_symlink(dir / "target.json", dir / "linked.gui");
  form.setFile(dir / "linked.md");
  EXPECT_EQ(form.extra, "linked");
  std::string padded = R"({"file": null, "extra": "full"})";
  padded.resize(kGuiFileLimit, ' ');
  dir.write("full.gui", padded);
  form.setFile(dir / "full.md");
  EXPECT_EQ(form.extra, "full");
}

// What the notice is made from: the key and the expected type, the parser's position but never
// the bytes it read.
TEST(GuiFile, RefusalsNameKeyAndTypeAndEchoNoContent) {
  const std::filesystem::path gui = "/p/x.gui";
  try {
    parseGuiText("{\"secret-bytes\" 12}", gui);
    ADD_FAILURE();
  } catch (const GuiFileError& e) {
    EXPECT_EQ(e.problem(), GuiFileError::Problem::notJson);
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("byte"), std::string::npos) << e.what();
  }
  const auto map = parseGuiText(
      R"({"a": 12, "b": ["x", false], "c": "t", "d": null, "e": "/p/a\u0000/etc/passwd",)"
      R"( "f": ["ok", "x\u0000"]})",
      gui);
  struct Case {
    const char* key;
    bool list;
    const char* message;
  };
  const Case cases[] = {
      {"a", false, "/p/x.gui: the value of \"a\" is a number, expected a text"},
      {"a", true, "/p/x.gui: the value of \"a\" is a number, expected a list of texts"},
      {"b", true,
       "/p/x.gui: the value of \"b\" is a list holding a truth value, expected a list of texts"},
      {"c", true, "/p/x.gui: the value of \"c\" is a text, expected a list of texts"},
      // The system would take a path only up to the NUL: refused, not cut short.
      {"e", false, "/p/x.gui: the value of \"e\" holds a NUL character (\\u0000)"},
      {"f", true, "/p/x.gui: the value of \"f\" holds a NUL character (\\u0000)"},
  };
  for (const auto& c : cases) {
    try {
      c.list ? (void)guiTextList(map, c.key, gui) : (void)guiText(map, c.key, gui);
      ADD_FAILURE() << c.key;
    } catch (const GuiFileError& e) {
      EXPECT_EQ(e.what(), std::string(c.message));
      EXPECT_EQ(e.key(), c.key);
    }
  }
  EXPECT_EQ(guiText(map, "c", gui), "t");
  EXPECT_FALSE(guiText(map, "d", gui));
  EXPECT_FALSE(guiTextList(map, "missing", gui));
}

// A NUL in a saved path reaches the user in the page's language, naming the file and the key.
TEST(GuiFile, ANulInATextIsToldInThePagesLanguage) {
  const GuiFileError error =
      GuiFileError("/p/x.gui", GuiFileError::Problem::nulInText, {}, 0, "rittenLijst");
  EXPECT_EQ(UserNotice::guiFileText(SimpleRunnerTextEn::instance(), error, "Project root"),
            "Not taken: the saved form /p/x.gui: the value of \"rittenLijst\" holds a NUL "
            "character (\\u0000). Repair or remove the file, then choose the Project root "
            "again.");
  EXPECT_EQ(UserNotice::guiFileText(SimpleRunnerTextNl::instance(), error, "Project basis"),
            "Niet overgenomen: het opgeslagen formulier /p/x.gui: de waarde van \"rittenLijst\" "
            "bevat een NUL-teken (\\u0000). Herstel of verwijder het bestand en kies de Project "
            "basis opnieuw.");
}

TEST(QueueProvider, SetErrorsFindsTheItemByFormId) {
  QueueProvider queue;
  auto form = std::make_shared<TestForm>();
  TestForm other;
  queue.items().push_back(std::make_shared<QueueItemProvider>(form));
  queue.setErrors(other, {VXLogInfo(ErrorSeverity::error, "x")});
  EXPECT_TRUE(queue.items()[0]->errors().empty());
  queue.setErrors(*form, {VXLogInfo(ErrorSeverity::error, "x")});
  EXPECT_EQ(queue.items()[0]->errors().size(), 1u);
}

}  // namespace
