/*
 * Exercises the form that collects the input paths of a run: its validation, the reading of sheet
 * names from a distribution file, and saving to and restoring from a ".gui" JSON file. Setters
 * fill the form, doValidate passes the verdict on to the validity provider found in the context,
 * and setFile loads the ".gui" file beside the chosen path when there is one. Input is written
 * into a temporary directory per test, so setFile finds just what the test put there. A refused
 * file must leave the form as it was, which two of the tests check.
 */
#include "kovaslip/my_form_parameters_provider.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <nlohmann/json.hpp>

#include "kovaslip/input_error.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_simple_runner/gui_file.hpp"
#include "pkg_simple_runner/my_form_is_valid_provider.hpp"
#include "pkg_state_management/vx_context.hpp"

namespace {

TEST(MyFormParametersProvider, ValidityFollowsRootBaseFileAndSheet) {
  kvtest::TempDir dir;
  auto valid = std::make_shared<MyFormIsValidProvider>();
  const VXContext context = VXContext().provide(valid);
  const auto verdeling = dir.write("v.csv", "a,b\n1,2\n");

  MyFormParametersProvider form;
  EXPECT_FALSE(form.doValidate(context));
  // This file is not on disk: validity asks for a path and a root to be set, not for the file to
  // exist.
  form.setFile(dir / "duvivedor_x.md");
  form.setProjectRoot(dir.path());
  EXPECT_TRUE(form.doValidate(context));
  EXPECT_TRUE(valid->isValid());

  form.setPakketVerdeling(verdeling, context);
  // A CSV file has no named sheets, so the form offers its one table as "Sheet1".
  EXPECT_EQ(form.pakketVerdelingSheets(), (std::vector<std::string>{"Sheet1"}));
  // No doValidate call comes in between: setPakketVerdeling itself passes the new verdict to the
  // provider in the context it is given, which turns the earlier true into false.
  EXPECT_FALSE(valid->isValid()) << "a distribution file needs a sheet";
  form.setPakketVerdelingSheet("Sheet1");
  EXPECT_TRUE(form.doValidate(context));
  form.setPakketVerdeling(verdeling, context);
  EXPECT_FALSE(form.pakketVerdelingSheet()) << "the same file again resets the sheet";
  form.setRittenlijst(dir / "none.tsv");
  EXPECT_FALSE(form.doValidate(context));
  form.setPakketVerdeling(std::nullopt, context);
  EXPECT_FALSE(form.pakketVerdelingSheets());
  // The rittenlijst still names a file that was never written, so the false above came from the
  // missing sheet alone; without a distribution no sheet is needed.
  EXPECT_TRUE(form.doValidate(context));

  // A file the reader refuses changes nothing: the form keeps the file and sheet it shows.
  form.setPakketVerdeling(verdeling, context);
  // The sheet was reset above, so it is chosen again to give the refused read below something to
  // lose.
  form.setPakketVerdelingSheet("Sheet1");
  EXPECT_THROW(form.setPakketVerdeling(dir.write("v.txt", ""), context), InputError);
  EXPECT_EQ(form.pakketVerdeling(), verdeling);
  EXPECT_EQ(form.pakketVerdelingSheet(), "Sheet1");
  EXPECT_EQ(form.pakketVerdelingSheets(), (std::vector<std::string>{"Sheet1"}));
  EXPECT_TRUE(form.doValidate(context));
}

TEST(MyFormParametersProvider, AnUnreadableDistributionNamesTheInputAndTheFile) {
  kvtest::TempDir dir;
  // The aliasing constructor with an empty owner gives a pointer without a reference count, so the
  // shared_ptr does not delete the static instance.
  const auto texts = std::shared_ptr<const KovaDuvivedorText>(std::shared_ptr<void>(),
                                                              &KovaDuvivedorTextNl::instance());
  const VXContext context = VXContext().provide(std::const_pointer_cast<KovaDuvivedorText>(texts));
  const auto pipe = dir / "verdeling.csv";
  // The name ends in ".csv", so the refusal must come from the kind of file and not from its
  // extension.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A pipe is refused at once: the window's thread must not wait for a writer.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {dir.write("verdeling.xlsx", "12-Noord;2\n"), "het bestand is beschadigd"},
      {pipe, "het is geen bestand maar een pipe"},
  };
  for (const auto& [file, words] : cases) {
    SCOPED_TRACE(file.string());
    MyFormParametersProvider form;
    try {
      form.setPakketVerdeling(file, context);
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      const std::string message = e.what();
      // rfind with position 0 can match only at the start, so this asks whether the message begins
      // with the name of the input.
      EXPECT_EQ(message.rfind("Pakket verdeling", 0), 0u) << message;
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(words), std::string::npos) << message;
    }
  }
}

TEST(MyFormParametersProvider, GuiFileKeysInOrderAndRestore) {
  kvtest::TempDir dir;
  MyFormParametersProvider form;
  form.setFile(dir / "duvivedor_x.md");
  form.setProjectRoot(dir.path());
  const auto map = form.toJson();
  std::vector<std::string> keys;
  // Iteration follows the order in which the JSON object holds its keys, so the comparison pins
  // the order as well as the names.
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "projectRoot", "pakketVerdeling",
                                            "pakketVerdelingSheets", "pakketVerdelingSheet",
                                            "rittenLijst"}));
  // A field that is not set is present with a null value, not left out.
  EXPECT_TRUE(map["rittenLijst"].is_null());
  form.setRittenlijst(dir / "r.tsv");
  // Saves the state of this moment next to the current file, where setFile of a second form reads
  // it back; the rittenlijst therefore has to be set first.
  form.doWriteToGuiJson();

  // This file leaves out the root, the sheet list and the rittenlijst, and its "file" value names
  // another path than the one it is loaded through.
  dir.write("other.gui", R"({"file": ")" + (dir / "duvivedor_x.md").string() +
                             R"(", "pakketVerdeling": "/v.xlsx", "pakketVerdelingSheet": "S"})");
  MyFormParametersProvider restored;
  restored.setFile(dir / "duvivedor_x.md");
  EXPECT_EQ(restored.rittenlijst(), dir / "r.tsv");
  EXPECT_EQ(restored.projectRoot(), dir.path());
  restored.setFile(dir / "other.md");
  // The "file" value wins over the path handed to setFile.
  EXPECT_EQ(restored.file(), dir / "duvivedor_x.md");
  EXPECT_EQ(restored.pakketVerdeling(), std::filesystem::path("/v.xlsx"));
  // The distribution path is restored without reading sheets from it, so the list stays empty
  // while the stored sheet name is taken over.
  EXPECT_FALSE(restored.pakketVerdelingSheets());
  EXPECT_EQ(restored.pakketVerdelingSheet(), "S");
  // An absent key clears its field: the root restored from the first file is gone, and the form is
  // not valid without it.
  EXPECT_FALSE(restored.projectRoot());
  EXPECT_FALSE(restored.isValid());
}

// A value of the wrong type, or a text holding NUL, in any field refuses the whole ".gui" file,
// naming the key; the form keeps every field it had, also those the file set before the bad one.
TEST(MyFormParametersProvider, BadValueInAnyGuiFieldKeepsTheEarlierForm) {
  kvtest::TempDir dir;
  const auto earlierRoot = dir / "earlier";
  dir.write("earlier/duvivedor_earlier.gui",
            R"({"file": ")" + (earlierRoot / "duvivedor_earlier.md").string() +
                R"(", "projectRoot": ")" + earlierRoot.string() +
                R"(", "pakketVerdeling": "/e/v.xlsx", "pakketVerdelingSheets": ["E1", "E2"],)"
                R"( "pakketVerdelingSheet": "E2", "rittenLijst": "/e/r.tsv"})");
  // Every field holds a good value of its own, so a field taken before the bad one shows.
  const std::map<std::string, std::string> good = {
      {"file", R"("/new/duvivedor_new.md")"},  {"projectRoot", R"("/new")"},
      {"pakketVerdeling", R"("/new/v.xlsx")"}, {"pakketVerdelingSheets", R"(["N1"])"},
      {"pakketVerdelingSheet", R"("N1")"},     {"rittenLijst", R"("/new/r.tsv")"},
  };
  struct Case {
    const char* key;
    // JSON source text, pasted unquoted into the file, so a case can hold a number, list or object
    // as well as a text.
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"file", "12", "expected a text"},
      {"projectRoot", "true", "expected a text"},
      {"pakketVerdeling", R"({"p": 1})", "expected a text"},
      {"pakketVerdelingSheets", R"("N1")", "expected a list of texts"},
      {"pakketVerdelingSheets", R"(["N1", 2])", "expected a list of texts"},
      {"pakketVerdelingSheet", R"(["N1"])", "expected a text"},
      {"rittenLijst", "1.5", "expected a text"},
      // An escaped NUL would cut a path short at the system: refused, naming the key.
      {"file", R"("/p/a\u0000/duvivedor_x.md")", "holds a NUL character"},
      {"projectRoot", R"("/p\u0000/../etc")", "holds a NUL character"},
      {"pakketVerdeling", R"("/p/verdeling.xlsx\u0000.csv")", "holds a NUL character"},
      {"pakketVerdelingSheets", R"(["N1", "N\u0000"])", "holds a NUL character"},
      {"rittenLijst", R"("\u0000")", "holds a NUL character"},
  };
  for (const auto& c : cases) {
    MyFormParametersProvider form;
    form.setFile(earlierRoot / "duvivedor_earlier.md");
    const auto before = form.toJson();
    std::string text = "{";
    for (const auto& key : {"file", "projectRoot", "pakketVerdeling", "pakketVerdelingSheets",
                            "pakketVerdelingSheet", "rittenLijst"}) {
      if (text.size() > 1) text += ", ";
      // Just the key under test gets the bad value. Wrapping c.key in std::string compares
      // characters instead of two pointers.
      text +=
          std::string("\"") + key + "\": " + (key == std::string(c.key) ? c.value : good.at(key));
    }
    const auto gui = dir.write("new/duvivedor_new.gui", text + "}");
    int notified = 0;
    // Added after the earlier form was loaded, so only notifications from the refused load are
    // counted.
    form.addListener([&] { ++notified; });
    try {
      form.setFile(dir / "new" / "duvivedor_new.md");
      ADD_FAILURE() << c.key << " taken";
    } catch (const GuiFileError& e) {
      EXPECT_EQ(e.file(), gui);
      EXPECT_EQ(e.key(), c.key);
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    EXPECT_EQ(form.toJson(), before) << c.key;
    EXPECT_EQ(notified, 0) << c.key;
  }
}

}  // namespace
