/*
 * Checks how PdiBlock turns the pCOS entries of one PDF block into typed properties and
 * dimensions, with a fake library in place of PDFlib. A test scripts entries through the fixture,
 * builds a PdiBlock over page, document and wrapper, and compares the text form of the values or
 * the failure raised. The wrapper remembers what it has read, so entries are scripted before the
 * first read, and a test that changes them afterwards builds a new wrapper, document and page.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_block.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_page.hpp>
#include <pkg_pdflib_enums/color_space.hpp>
#include <pkg_pdflib_enums/fit_method.hpp>
#include <pkg_pdflib_enums/option_type.hpp>
#include <set>

#include "pcos_script.hpp"
#include "pdflib.hpp"
#include "pdflib_test_support.hpp"

using namespace pdflibtest;
using namespace pdflib;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Block 0 of page 0 of document 3, 842 points high; every case scripts its own entries.
class PdiBlockTest : public testing::Test {
 protected:
  // The environment variable and the library are put in place before the wrapper is built, so that
  // it loads from the temporary directory.
  PdiBlockTest() : env_("PKG_PDFLIB", temp_.path().string()) {
    addLibrary(temp_.path(), pdflibPath("10_0_0"));
    wrapper_ = std::make_unique<PdflibWrapper>();
    // Clears what building the wrapper left on the fake, so the calls a test inspects are its own.
    fake.reset();
    // Default for string queries without a script of their own. Type queries are string queries
    // too, so an unscripted entry reports the type null and counts as absent.
    fake.answer("PDF_pcos_get_string", "null");
    document_ = std::make_unique<PdiDocument>(*wrapper_, 3);
    page_ = std::make_unique<PdiPage>(*document_, 0);
    // The height is needed to turn PDF's bottom-up coordinates into top-down ones: an lly of 700
    // gives y = 842 - 700 = 142.
    pcos.set("pages[0]/height", "number", "842");
    entry("/Name", "string", "price").entry("/Type", "name", "Block");
    entry("/Subtype", "name", "Text");
  }

  // Takes the key relative to the block, with its leading slash, so "/Custom/field" lands on
  // pages[0]/blocks[0]/Custom/field. Returning the fixture lets calls be chained.
  PdiBlockTest& entry(const std::string& key, const std::string& type,
                      const std::string& value = "") {
    pcos.set("pages[0]/blocks[0]" + key, type, value);
    return *this;
  }
  // Corners are passed as text because the script holds its answers as strings. No order is
  // enforced, so a test may give an lly above ury.
  void rect(const char* llx, const char* lly, const char* urx, const char* ury) {
    entry("/rect[0]", "number", llx).entry("/rect[1]", "number", lly);
    entry("/rect[2]", "number", urx).entry("/rect[3]", "number", ury);
  }
  // Builds a new block on each call, so nothing kept by an earlier block can answer. A value
  // without text gives "<absent>", which stays distinct from an empty string.
  std::string text(const std::string& key) {
    PdiBlock block(0, *page_);
    return blockValueText(block.property(key)).value_or("<absent>");
  }

  kvtest::TempDir temp_;
  EnvVar env_;
  FakeLibrary fake;
  PcosScript pcos{fake, 3};
  // Each of these three is built on the one before it. Members are destroyed in reverse order, so
  // the page goes before the document and the document before the wrapper, while the fake still
  // exists.
  std::unique_ptr<PdflibWrapper> wrapper_;
  std::unique_ptr<PdiDocument> document_;
  std::unique_ptr<PdiPage> page_;
  LogCapture log;
};

// Only type, sub type, name and rectangle are scripted; the other texts are defaults or derived.
// The rectangle has lly 700 above ury 650: width is 300 - 100 = 200 and height is 50. Without a
// custom field entry, field takes the block's name.
TEST_F(PdiBlockTest, SparseBlockTakesTheDefaults) {
  rect("100", "700", "300", "650");
  PdiBlock block(0, *page_);
  const BlockProps& props = block.getBlockProps();
  // An absent entry still gets its key, so the map has its full size however sparse the block is.
  EXPECT_EQ(props.size(), 108u);
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : props) texts[key] = blockValueText(value).value_or("<absent>");
  const std::map<std::string, std::string> expected = {
      {"fontname", ""},
      {"fontsize", "0.0"},
      {"maxlines", "0"},
      {"kerning", "false"},
      {"fitmethod", "FitMethod.nofit"},
      {"stampdirection", "StampDirection.none"},
      {"fitorientation", "FitOrientation.north"},
      {"fillcolorspace", "ColorSpace.gray"},
      {"strokecolorspace", "ColorSpace.gray"},
      {"textrendering", "TextRendering.fill"},
      {"firstlinedistancevaluedescription", "FirstLineDistance.percentage"},
      {"lastlinedistancevaluedescription", "LastLineDistance.percentage"},
      {"maxlinestype", "OptionType.undefined"},
      {"underlinepositiontype", "OptionType.auto"},
      {"underlinewidthtype", "OptionType.auto"},
      {"fitposition", "FitPosition.left_bottom"},
      {"horizfitposition", "HorizontalFitPosition.left"},
      {"vertfitposition", "VerticalFitPosition.bottom"},
      {"fitpositionvalues", "[0.0, 0.0]"},
      {"fontstyle", "FontStyle.undefined"},
      {"pdiusebox", "BoxUseType.undefined"},
      {"subtype", "BlockSubType.Text"},
      {"tabalignmentcharacter", "."},
      {"field", "price"},
      {"name", "price"},
      {"index", "0"},
      {"x", "100.0"},
      {"y", "142.0"},
      {"width", "200.0"},
      {"height", "50.0"},
      {"llx", "100.0"},
      {"lly", "700.0"},
      {"urx", "300.0"},
      {"ury", "650.0"},
      {"blockcoordinates", "[100.0, 700.0, 300.0, 650.0]"},
      {"position", "BoxPosition(x: 100.0, y: 142.0)"},
      {"placement",
       "BoxPlacement(position: BoxPosition(x: 100.0, y: 142.0), size: BoxSize(width: 200.0, "
       "height: 50.0))"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(texts[key], value) << key;
  // The blanks before the commas and at the end belong to the expected format.
  EXPECT_EQ(block.getBlockDim().toString(),
            "Type=Block , SubType=Text , llx=100.0 , lly=700.0 , urx=300.0 , ury=650.0 , "
            "Name=price , Field=price , Width=200.0 , Height=50.0 , PageIndex=0 ");
  // Text is printed in braces, so an empty font name still shows as {}, while numbers stand bare.
  EXPECT_THAT(props.toString(), HasSubstr(" fontname={} "));
  EXPECT_THAT(props.toString(), HasSubstr(" fontsize=0.0 "));
  EXPECT_EQ(props.toString().front(), '<');
  EXPECT_EQ(props.toString().back(), '>');
}

TEST_F(PdiBlockTest, PropertyKindsReadTheirValues) {
  struct Case {
    const char* name;
    std::vector<std::array<const char*, 3>> entries;  // key, type, value
    const char* key;
    const char* expected;
  };
  // Positions fall on a grid of 0, 50 and 100, so 25 gives other. Character code 44 is a comma.
  // The value -2.7 is cut towards zero to -2, not rounded down to -3. Unknown orientation text
  // becomes undefined instead of failing, and a text flag is true just for the word true in upper
  // or lower case, so yes reads false.
  const Case cases[] = {
      {"orientation ignores case",
       {{"/orientate", "name", "East"}},
       "fitorientation",
       "FitOrientation.east"},
      {"unknown orientation",
       {{"/orientate", "name", "up"}},
       "fitorientation",
       "FitOrientation.undefined"},
      {"one position value serves both directions",
       {{"/position[0]", "number", "50"}, {"/position", "array", ""}},
       "fitposition",
       "FitPosition.center_middle"},
      {"position values",
       {{"/position[0]", "number", "0"}, {"/position[1]", "number", "100"}},
       "fitposition",
       "FitPosition.left_top"},
      {"position off the grid",
       {{"/position[0]", "number", "25"}, {"/position[1]", "number", "50"}},
       "fitposition",
       "FitPosition.other"},
      {"text rendering by position",
       {{"/textrendering", "number", "3"}},
       "textrendering",
       "TextRendering.invisible"},
      {"tab alignment character",
       {{"/tabalignchar", "number", "44"}},
       "tabalignmentcharacter",
       ","},
      {"flag ignores case", {{"/kerning", "string", "TRUE"}}, "kerning", "true"},
      {"flag other text", {{"/kerning", "string", "yes"}}, "kerning", "false"},
      {"boolean flag", {{"/underline", "boolean", "true"}}, "underline", "true"},
      {"member by name", {{"/fitmethod", "name", "meet"}}, "fitmethod", "FitMethod.meet"},
      {"box use", {{"/pdiusebox", "name", "trim"}}, "pdiusebox", "BoxUseType.trim"},
      {"box use null text", {{"/pdiusebox", "name", "null"}}, "pdiusebox", "BoxUseType.undefined"},
      {"percent counts as absent",
       {{"/lastlinedist[1]", "string", "%"}},
       "lastlinedistancevaluedescription",
       "LastLineDistance.percentage"},
      {"line distance keyword",
       {{"/lastlinedist[1]", "name", "ascender"}},
       "lastlinedistancevaluedescription",
       "LastLineDistance.ascender"},
      {"largest double reads 0",
       {{"/fontsize", "number", "1.7976931348623157e308"}},
       "fontsize",
       "0.0"},
      {"integer truncated", {{"/Custom/order", "number", "-2.7"}}, "order", "-2"},
      {"max lines type", {{"/maxlines", "number", "3"}}, "maxlinestype", "OptionType.number"},
      {"colour space name",
       {{"/fillcolor[0]", "name", "DeviceCMYK"}},
       "fillcolorspace",
       "ColorSpace.DeviceCMYK"},
      {"separation colour",
       {{"/strokecolor[0]", "array", ""}, {"/strokecolor[0][0]", "name", "Separation"}},
       "strokecolorspace",
       "ColorSpace.Separation"},
      {"field from custom entry", {{"/Custom/field", "string", "amount"}}, "field", "amount"},
      {"value and percentage", {{"/leading[1]", "string", "%"}}, "leadingpercentage", "%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The default answer and the block name are scripted again after the reset, so each case
    // starts from the same state.
    fake.reset();
    fake.answer("PDF_pcos_get_string", "null");
    entry("/Name", "string", "price");
    for (const auto& e : c.entries) entry(e[0], e[1], e[2]);
    // The length is 1 only for the case whose second entry is /position itself; its single value
    // 50 then serves both directions. The size is tested first because entries[1] does not exist
    // in the one-entry cases.
    fake.answer("PDF_pcos_get_number(h, 3, \"length:pages[0]/blocks[0]/position\")",
                c.entries.size() == 2 && std::string(c.entries[1][0]) == "/position" ? "1" : "2");
    // The wrapper caches per document: a fresh one per case.
    wrapper_ = std::make_unique<PdflibWrapper>();
    document_ = std::make_unique<PdiDocument>(*wrapper_, 3);
    page_ = std::make_unique<PdiPage>(*document_, 0);
    EXPECT_EQ(text(c.key), c.expected);
  }
}

// One bad entry makes building the whole map throw. Fit method names are compared exactly, so Meet
// fails, whereas the orientation lookup accepts East and turns unknown words into undefined.
TEST_F(PdiBlockTest, UnreadablePropertiesFailTheMaps) {
  struct Case {
    const char* name;
    const char* key;
    const char* type;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"text stored as number", "/fontname", "number", "12", "Unknown type number"},
      {"names are case-sensitive", "/fitmethod", "name", "Meet", "Meet"},
      {"rendering mode out of range", "/textrendering", "number", "9", "TextRendering"},
      {"sub type without member", "/Subtype", "name", "Graphics", "Graphics"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper_ = std::make_unique<PdflibWrapper>();
    document_ = std::make_unique<PdiDocument>(*wrapper_, 3);
    page_ = std::make_unique<PdiPage>(*document_, 0);
    entry(c.key, c.type, c.value);
    PdiBlock block(0, *page_);
    try {
      block.getBlockProps();
      // FAIL returns from the test function, so a case that does not throw also ends the loop.
      FAIL() << "expected a failure";
    } catch (const vx::Exception& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // Puts the entry back to type null, so the next case meets only its own bad value.
    entry(c.key, "null");
  }
  // Subtype fails the dimensions too.
  wrapper_ = std::make_unique<PdflibWrapper>();
  document_ = std::make_unique<PdiDocument>(*wrapper_, 3);
  page_ = std::make_unique<PdiPage>(*document_, 0);
  // The last case left this entry at null, so the bad sub type has to be scripted once more.
  entry("/Subtype", "name", "Graphics");
  PdiBlock block(0, *page_);
  EXPECT_THROW(block.getBlockDim(), vx::ArgumentError);
}

// These values do not throw, unlike an unknown fit method: the property becomes undefined and a
// SEVERE line is logged, so the rest of the map stays usable.
TEST_F(PdiBlockTest, UnsupportedColourSpaceAndKeywordNumbersAreLeftUndefined) {
  entry("/fillcolor[0]", "name", "DeviceRGB");
  entry("/strokecolor[0]", "dict");
  entry("/maxlines", "name", "auto");
  PdiBlock block(0, *page_);
  const BlockProps& props = block.getBlockProps();
  EXPECT_EQ(blockValueText(props.at("fillcolorspace")), "ColorSpace.undefined");
  EXPECT_EQ(blockValueText(props.at("strokecolorspace")), "ColorSpace.undefined");
  EXPECT_EQ(blockValueText(props.at("maxlinestype")), "OptionType.undefined");
  // The number itself has no text at all, while its type property carries the text of the
  // undefined member.
  EXPECT_FALSE(blockValueText(props.at("maxlines")).has_value());
  EXPECT_THAT(props.toString(), testing::Not(HasSubstr("maxlines={")));
  // Collected after the map is built, because the conversions write these lines. The block name in
  // them is the scripted price.
  auto severe = log.linesOf("PdiBlock");
  EXPECT_THAT(severe, testing::Contains("SEVERE Unhandled ColorSpace type dict"));
  EXPECT_THAT(severe,
              testing::Contains("SEVERE Block 'price': /fillcolor has the unsupported colour space "
                                "'DeviceRGB'; left undefined"));
  EXPECT_THAT(severe, testing::Contains("SEVERE Block 'price': /maxlines holds a keyword where a "
                                        "number is expected; left undefined"));
}

TEST_F(PdiBlockTest, MapsAreBuiltOnceAndOutliveTheDocument) {
  rect("0", "0", "10", "10");
  PdiBlock block(0, *page_);
  const BlockProps* first = &block.getBlockProps();
  const BlockDim* dim = &block.getBlockDim();
  // Both maps are built by now, so a call recorded after this reset could only come from a
  // repeated read.
  fake.reset();
  EXPECT_EQ(&block.getBlockProps(), first);
  EXPECT_EQ(&block.getBlockDim(), dim);
  EXPECT_EQ(block.getURX(), 10);
  EXPECT_THAT(fake.calls(), IsEmpty());
  EXPECT_EQ(blockValueText(first->at("field")), "price");
}

// The count matches the 108 entries of the property map. A set keeps one copy of equal keys, so
// equal sizes rule out duplicates, and the first and last key fix both ends of the table's order.
TEST_F(PdiBlockTest, PropertyTableHasEveryKeyOnce) {
  auto keys = PdiBlock::propertyKeys();
  EXPECT_EQ(keys.size(), 108u);
  std::set<std::string> unique(keys.begin(), keys.end());
  EXPECT_EQ(unique.size(), keys.size());
  EXPECT_EQ(keys.front(), "horizontaltabpositionspercentage");
  EXPECT_EQ(keys.back(), "lastlinedistancevaluedescription");
  PdiBlock block(0, *page_);
  // An unknown key is an error and is not reported as an absent value.
  EXPECT_THROW(block.property("nosuchkey"), vx::ArgumentError);
}

}  // namespace
