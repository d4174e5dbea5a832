// The property table of PdiBlock: every key of BlockProps with the reader of its value kind and
// the Block path it reads. Defaults of absent properties live in the readers' template
// arguments.
#include <cmath>
#include <pkg_core/logger.hpp>
#include <pkg_core/string_extension.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_block.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_page.hpp>
#include <pkg_pdflib_enums/adjust_method.hpp>
#include <pkg_pdflib_enums/alignment.hpp>
#include <pkg_pdflib_enums/box_use_type.hpp>
#include <pkg_pdflib_enums/color_space.hpp>
#include <pkg_pdflib_enums/first_line_distance.hpp>
#include <pkg_pdflib_enums/fit_method.hpp>
#include <pkg_pdflib_enums/fit_position.hpp>
#include <pkg_pdflib_enums/font_style.hpp>
#include <pkg_pdflib_enums/hor_tab_method.hpp>
#include <pkg_pdflib_enums/horizontal_fit_position.hpp>
#include <pkg_pdflib_enums/last_alignment.hpp>
#include <pkg_pdflib_enums/last_line_distance.hpp>
#include <pkg_pdflib_enums/option_type.hpp>
#include <pkg_pdflib_enums/stamp_direction.hpp>
#include <pkg_pdflib_enums/tab_alignment.hpp>
#include <pkg_pdflib_enums/text_rendering.hpp>
#include <pkg_pdflib_enums/vertical_fit_position.hpp>

namespace pdflib {

// Readers are static functions with one shared signature, so the table can hold them as plain
// function pointers. Being nested in PdiBlock, they may use its private readers and helpers.
struct PdiBlock::Readers {
  using Reader = BlockValue (*)(PdiBlock&, const char* path);

  // Binds a property name to the function that computes it and the path handed to that function. A
  // reader that ignores its path argument goes with nullptr; one that uses it must be given a real
  // path, since it builds a string from it.
  struct Row {
    const char* key;
    Reader read;
    const char* path;  // the Block key read, or nullptr for values made of other properties
  };

  // An absent value arrives as an empty string, not as an unset value, so the property still shows
  // up in the printed form with nothing after the equals sign.
  static BlockValue text(PdiBlock& b, const char* path) { return b._pcos_get_string(path); }

  static BlockValue number(PdiBlock& b, const char* path) {
    // Absent numbers arrive as 0. Unset is returned just when a keyword stands in the number's
    // place, and such a property is then omitted from the printed form.
    if (auto n = b.numberUnlessKeyword(path)) return *n;
    return std::monostate{};
  }

  static BlockValue integer(PdiBlock& b, const char* path) {
    // Truncation goes towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto n = b.numberUnlessKeyword(path)) return static_cast<std::int64_t>(std::trunc(*n));
    return std::monostate{};
  }

  static BlockValue flag(PdiBlock& b, const char* path) {
    const std::string t = b._pcos_get_string(path);
    // Absent text and words other than "true" count as false; case is ignored.
    return !t.empty() && StringExtension::equalsIgnoreCase(t, "true");
  }

  // A member by its exact name; `empty` is a further text that counts as absent.
  template <typename E, E absent>
  static BlockValue member(PdiBlock& b, const char* path) {
    const std::string t = b._pcos_get_string(path);
    // The template argument decides what absence means for a property: a missing "/fitmethod"
    // reads as nofit, a missing "/stamp" as none.
    return EnumValue::of(t.empty() ? absent : enumByName<E>(t));
  }
  template <typename E, E absent>
  static BlockValue memberOrPercent(PdiBlock& b, const char* path) {
    const std::string t = b._pcos_get_string(path);
    // The same slot may hold a unit sign or a named distance. For "/firstlinedist[1]", both "%"
    // and no text give percentage; other text is looked up as a member name.
    return EnumValue::of(t.empty() || t == "%" ? absent : enumByName<E>(t));
  }
  static BlockValue boxUse(PdiBlock& b, const char* path) {
    const std::string t = b._pcos_get_string(path);
    // The word "null" held as text is treated like a missing entry. A pCOS object of type null
    // needs no such test, because the text reader already returns an empty string for it.
    return EnumValue::of(t.empty() || t == "null" ? BoxUseType::undefined
                                                  : enumByName<BoxUseType>(t));
  }

  // The colour space of "/fillcolor" or "/strokecolor": the name of its first element, or of
  // that element's first entry when it is an array.
  static BlockValue colorSpace(PdiBlock& b, const char* path) {
    // For "/fillcolor" this asks the type of "/fillcolor[0]". A name there is the colour space
    // itself; an array there has it one level deeper, in "/fillcolor[0][0]".
    const std::string first = std::string(path) + "[0]";
    const std::string type = b._pcos_get_type(first);
    std::string name;
    // Without a first element the colour space is gray, and so it is further down when the name
    // turns out empty.
    if (type == "null") return EnumValue::of(ColorSpace::gray);
    if (type == "name") {
      name = b._pcos_get_string(first);
    } else if (type == "array") {
      name = b._pcos_get_string(first + "[0]");
    } else {
      // Other types, such as a number, do not stop the reading of the Block. Unlike
      // reportUndefined, this logs on every read.
      blockLogger().severe("Unhandled ColorSpace type " + type);
      return EnumValue::of(ColorSpace::undefined);
    }
    if (name.empty()) return EnumValue::of(ColorSpace::gray);
    // The lookup that returns an empty result is used here in place of the throwing one, so an
    // unknown name gets reported and the remaining properties can still be read.
    if (auto space = tryEnumByName<ColorSpace>(name)) return EnumValue::of(*space);
    b.reportUndefined(path, "has the unsupported colour space '" + name + "'");
    return EnumValue::of(ColorSpace::undefined);
  }

  // The kind of a value by its pCOS type, asked past the Block's caches.
  template <OptionType absent>
  static BlockValue optionType(PdiBlock& b, const char* path) {
    PdiDocument& document = b.page.document;
    const std::string type =
        document.wrapper.pcos_get_string(document.handle, "type:" + b.path(path));
    // What absence means depends on the property: for "/underlinewidth" it is auto_, for
    // "/maxlines" undefined.
    if (type.empty() || type == "null") return EnumValue::of(absent);
    if (type == "name") {
      // Path and wording match those of numberUnlessKeyword. Since reports are kept by path,
      // reading both the value and the type of "/underlinewidth" logs the keyword once.
      b.reportUndefined(path, "holds a keyword where a number is expected");
      return EnumValue::of(OptionType::undefined);
    }
    // The pCOS type word itself serves as the member name, so a type that OptionType does not know
    // is left to enumByName to deal with.
    return EnumValue::of(enumByName<OptionType>(type));
  }

  static BlockValue textRendering(PdiBlock& b, const char* path) {
    auto n = b.numberUnlessKeyword(path);
    if (!n) return EnumValue::of(TextRendering::undefined);
    // The number is taken as a position in the enumeration. An absent value is 0 and thus selects
    // index 0, not undefined; undefined is kept for a keyword.
    return EnumValue::of(enumByIndex<TextRendering>(static_cast<std::int64_t>(std::trunc(*n))));
  }

  // Turns a stored character code into text, so 44 gives a comma. An absent code arrives as 0 and
  // gives the full stop; a keyword leaves the property unset.
  static BlockValue tabAlignChar(PdiBlock& b, const char* path) {
    auto n = b.numberUnlessKeyword(path);
    if (!n) return std::monostate{};
    const auto code = static_cast<std::int64_t>(std::trunc(*n));
    if (code == 0) return std::string(".");
    // Unicode ends at 0x10FFFF, and 0xD800 to 0xDFFF are surrogates, which have no UTF-8 form.
    // Stopping them here is what lets utf8() encode without checks of its own.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      throw vx::ArgumentError("Invalid character code " + std::to_string(code) + " in " + path);
    }
    return utf8(static_cast<char32_t>(code));
  }

  // Expects a valid code point, which its caller has checked. The lead byte shows the sequence
  // length and the following bytes carry six bits each, so the branches split where the available
  // bits run out.
  static std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes hold 11 bits: 0xA7 shifted by 6 is 2, giving 0xC2, and its low six bits give
      // 0xA7.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Three bytes hold 16 bits: 0x20AC becomes 0xE2, 0x82, 0xAC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Four bytes cover the rest: 0x1F600 becomes 0xF0, 0x9F, 0x98, 0x80.
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  }

  // Fit position: "/position" holds one value for both directions or a horizontal and a
  // vertical one.
  static std::optional<double> horizValue(PdiBlock& b) {
    // The first entry is the horizontal value whatever the length; if it is absent, the number
    // reader makes it 0.
    return b.numberUnlessKeyword("/position[0]");
  }
  static std::optional<double> vertValue(PdiBlock& b) {
    // With [50 100] the vertical value is 100; with [50] the single entry serves both directions.
    // Any other length gives 0, which vert() reads as bottom.
    switch (b._pcos_get_length()) {
      case 2:
        return b.numberUnlessKeyword("/position[1]");
      case 1:
        return b.numberUnlessKeyword("/position[0]");
      default:
        return 0.0;
    }
  }
  static HorizontalFitPosition horiz(PdiBlock& b) {
    auto v = horizValue(b);
    // An empty optional equals no number, so a keyword falls through the three tests to other. The
    // comparison is exact: 49.9 is other, not center.
    if (v == 0.0) return HorizontalFitPosition::left;
    if (v == 50.0) return HorizontalFitPosition::center;
    if (v == 100.0) return HorizontalFitPosition::right;
    return HorizontalFitPosition::other;
  }
  static VerticalFitPosition vert(PdiBlock& b) {
    // Same rules as in horiz(), with 0 at the bottom and 100 at the top, since PDF counts upwards.
    auto v = vertValue(b);
    if (v == 0.0) return VerticalFitPosition::bottom;
    if (v == 50.0) return VerticalFitPosition::middle;
    if (v == 100.0) return VerticalFitPosition::top;
    return VerticalFitPosition::other;
  }
  static BlockValue horizFitPosition(PdiBlock& b, const char*) { return EnumValue::of(horiz(b)); }
  static BlockValue vertFitPosition(PdiBlock& b, const char*) { return EnumValue::of(vert(b)); }
  static BlockValue horizFitPositionValue(PdiBlock& b, const char*) {
    // The raw number stays available where horiz() can say no more than other, for instance for
    // 25.
    if (auto v = horizValue(b)) return *v;
    return std::monostate{};
  }
  static BlockValue vertFitPositionValue(PdiBlock& b, const char*) {
    if (auto v = vertValue(b)) return *v;
    return std::monostate{};
  }
  static BlockValue fitPositionValues(PdiBlock& b, const char*) {
    auto h = horizValue(b);
    auto v = vertValue(b);
    // The pair is given whole or not at all, so readers of the vector can rely on two entries,
    // horizontal first.
    if (!h || !v) return std::monostate{};
    return std::vector<double>{*h, *v};
  }
  static BlockValue fitPosition(PdiBlock& b, const char*) {
    const auto h = horiz(b);
    const auto v = vert(b);
    // Checked before the names are joined, so no combined name containing "other" is looked up:
    // [25 100] gives other as a whole although its vertical part is top.
    if (h == HorizontalFitPosition::other || v == VerticalFitPosition::other) {
      return EnumValue::of(FitPosition::other);
    }
    // The member is found by joining the two names with an underscore, horizontal first.
    // FitPosition must therefore have a member for each pairing of the three horizontal and three
    // vertical names.
    return EnumValue::of(
        enumByName<FitPosition>(std::string(enumName(h)) + "_" + std::string(enumName(v))));
  }

  // From here on the readers adapt PdiBlock's getters to the table's signature and ignore the
  // path, so getter and property give the same answer.
  static BlockValue fitOrientation(PdiBlock& b, const char*) {
    return EnumValue::of(b.getFitOrientation());
  }
  static BlockValue subType(PdiBlock& b, const char*) { return EnumValue::of(b.getSubType()); }
  static BlockValue field(PdiBlock& b, const char*) { return b.getField(); }
  // Takes the sorted, top-based value of getX(), unlike "llx", which reads the rectangle's number
  // as stored. The same holds for y against the stored corners.
  static BlockValue x(PdiBlock& b, const char*) { return b.getX(); }
  static BlockValue y(PdiBlock& b, const char*) { return b.getY(); }
  static BlockValue width(PdiBlock& b, const char*) { return b.getWidth(); }
  static BlockValue height(PdiBlock& b, const char*) { return b.getHeight(); }
  static BlockValue position(PdiBlock& b, const char*) { return b.getPosition(); }
  static BlockValue size(PdiBlock& b, const char*) { return b.getSize(); }
  static BlockValue placement(PdiBlock& b, const char*) { return b.getPlacement(); }
  static BlockValue coordinates(PdiBlock& b, const char*) {
    // The corners stay in stored order and in PDF's bottom-based coordinates; neither swapping nor
    // the page height is applied.
    return std::vector<double>{b.getLLX(), b.getLLY(), b.getURX(), b.getURY()};
  }
  static BlockValue blockIndex(PdiBlock& b, const char*) { return b.index; }

  static vx::Logger& blockLogger() { return vx::Logger::get("PdiBlock"); }

  static const std::vector<Row>& table();
};

// Built on the first call and shared by all Blocks afterwards; the language makes this
// initialisation safe between threads. Rows hold no Block state, which is why the Block is passed
// to the reader.
const std::vector<PdiBlock::Readers::Row>& PdiBlock::Readers::table() {
  using R = Readers;
  // Row order is the order of propertyKeys() and of the printed properties. Keys must be unique:
  // property() would use the first of two equal rows, while getBlockProps() would keep the value
  // of the last. Where a value has a unit beside it, two rows share an array, as "/leading[0]"
  // read as a number and "/leading[1]" read as text. The reader chosen fixes the value kind and
  // what absence yields.
  static const std::vector<Row> rows = {
      {"horizontaltabpositionspercentage", &R::text, "/ruler[0]"},
      {"fillcolorspace", &R::colorSpace, "/fillcolor"},
      {"extraoptions", &R::text, "/Custom/extraoptions"},
      {"fitposition", &R::fitPosition, nullptr},
      {"fillcolorvalue", &R::number, "/fillcolor[0][0]"},
      {"defaultimage", &R::text, "/defaultimage"},
      {"paragraphleftindentpercentage", &R::text, "/leftindent[1]"},
      {"spreadlimitpercentage", &R::text, "/spreadlimit[1]"},
      {"order", &R::integer, "/Custom/order"},
      {"paragraphrightindentvalue", &R::number, "/rightindent[0]"},
      {"fontstyle", &R::member<FontStyle, FontStyle::undefined>, "/fontstyle"},
      {"underlineposition", &R::number, "/underlineposition"},
      {"underlinewidthtype", &R::optionType<OptionType::auto_>, "/underlinewidth"},
      {"firstlinedistancevalue", &R::number, "/firstlinedist[0]"},
      {"horizfitposition", &R::horizFitPosition, nullptr},
      {"lastlinedistancevalue", &R::number, "/lastlinedist[0]"},
      {"characterspacingpercentage", &R::text, "/charspacing[1]"},
      {"nofitlimitvalue", &R::number, "/nofitlimit[0]"},
      {"paragraphfirstindentpercentage", &R::text, "/parindent[1]"},
      {"maxlines", &R::integer, "/maxlines"},
      {"continuetextflow", &R::flag, "/continuetextflow"},
      {"strokecolorname", &R::text, "/strokecolor[0][1]"},
      {"alignmentcharacter", &R::text, "/alignchar"},
      {"strokecolorvalue", &R::number, "/strokecolor[0][0]"},
      {"fontname", &R::text, "/fontname"},
      {"vertfitposition", &R::vertFitPosition, nullptr},
      {"minimumtracking", &R::number, "/Custom/Cmintracking"},
      {"ury", &R::number, "/rect[3]"},
      {"shrinklimitpercentage", &R::text, "/shrinklimit[1]"},
      {"width", &R::width, nullptr},
      {"underlinewidth", &R::number, "/underlinewidth"},
      {"fontsize", &R::number, "/fontsize"},
      {"type", &R::text, "/Type"},
      {"size", &R::size, nullptr},
      {"scriptfile", &R::text, "/Custom/scriptfile"},
      {"fillcolorname", &R::text, "/fillcolor[0][1]"},
      {"strikeout", &R::flag, "/strikeout"},
      {"adjustmethod", &R::member<AdjustMethod, AdjustMethod::undefined>, "/adjustmethod"},
      {"maxlinestype", &R::optionType<OptionType::undefined>, "/maxlines"},
      {"encoding", &R::text, "/encoding"},
      {"underline", &R::flag, "/underline"},
      {"rotation", &R::number, "/rotation"},
      {"horizontalscalingpercentage", &R::text, "/horizscaling[1]"},
      {"leadingvalue2", &R::number, "/Custom/Cleading"},
      {"field", &R::field, nullptr},
      {"llx", &R::number, "/rect[0]"},
      {"extraoptions2", &R::text, "/Custom/Cextraoptions"},
      {"leadingvalue", &R::number, "/leading[0]"},
      {"characterspacingvalue", &R::number, "/charspacing[0]"},
      {"firstlinedistancevaluedescription",
       &R::memberOrPercent<FirstLineDistance, FirstLineDistance::percentage>, "/firstlinedist[1]"},
      {"escapesequence", &R::flag, "/escapesequence"},
      {"wordspacingvalue", &R::number, "/wordspacing[0]"},
      {"x", &R::x, nullptr},
      {"tabalignmentcharacter", &R::tabAlignChar, "/tabalignchar"},
      {"height", &R::height, nullptr},
      {"subtype", &R::subType, nullptr},
      {"position", &R::position, nullptr},
      {"alignment", &R::member<Alignment, Alignment::undefined>, "/alignment"},
      {"minimumwordspacingpercentage", &R::text, "/minspacing[1]"},
      {"textrendering", &R::textRendering, "/textrendering"},
      {"nofitlimitpercentage", &R::text, "/nofitlimit[1]"},
      {"leadingpercentage", &R::text, "/leading[1]"},
      {"lastalignment", &R::member<LastAlignment, LastAlignment::undefined>, "/lastalignment"},
      {"urx", &R::number, "/rect[2]"},
      {"kerning", &R::flag, "/kerning"},
      {"strokecolorspace", &R::colorSpace, "/strokecolor"},
      {"maximumwordspacingpercentage", &R::text, "/maxspacing[1]"},
      {"minimumwordspacingvalue", &R::number, "/minspacing[0]"},
      {"shrinklimitvalue", &R::number, "/shrinklimit[0]"},
      {"fitpositionvalues", &R::fitPositionValues, nullptr},
      {"paragraphrightindentpercentage", &R::text, "/rightindent[1]"},
      {"placement", &R::placement, nullptr},
      {"fitorientationvalue", &R::text, "/orientate"},
      {"pdiusebox", &R::boxUse, "/pdiusebox"},
      {"horizontaltabpositionsvalue", &R::text, "/ruler[0][0]"},
      {"fixedleading", &R::flag, "/fixedleading"},
      {"lly", &R::number, "/rect[1]"},
      {"horizfitpositionvalue", &R::horizFitPositionValue, nullptr},
      {"overline", &R::flag, "/overline"},
      {"blockclass", &R::text, "/Custom/class"},
      {"name", &R::text, "/Name"},
      {"tabalignment", &R::member<TabAlignment, TabAlignment::undefined>, "/tabalignment"},
      {"horizontaltabsizepercentage", &R::text, "/hortabsize[1]"},
      {"horizontaltabsizevalue", &R::number, "/hortabsize[0]"},
      {"y", &R::y, nullptr},
      {"spreadlimitvalue", &R::number, "/spreadlimit[0]"},
      {"index", &R::blockIndex, nullptr},
      {"textrisevalue", &R::number, "/textrise[0]"},
      {"blockcoordinates", &R::coordinates, nullptr},
      {"textflow", &R::flag, "/textflow"},
      {"paragraphfirstindentvalue", &R::number, "/parindent[0]"},
      {"psextrafields", &R::text, "/Custom/psextrafields"},
      {"fitorientation", &R::fitOrientation, nullptr},
      {"horizontalscalingvalue", &R::number, "/horizscaling[0]"},
      {"horizontaltabmethod", &R::member<HorTabMethod, HorTabMethod::undefined>, "/hortabmethod"},
      {"wordspacingpercentage", &R::text, "/wordspacing[1]"},
      {"maximumwordspacingvalue", &R::number, "/maxspacing[0]"},
      {"minhorizontalscalingvalue", &R::number, "/Custom/Cminhorizscaling"},
      {"fitmethod", &R::member<FitMethod, FitMethod::nofit>, "/fitmethod"},
      {"underlinepositiontype", &R::optionType<OptionType::auto_>, "/underlineposition"},
      {"italicangle", &R::number, "/italicangle"},
      {"defaultpdf", &R::text, "/defaultpdf"},
      {"vertfitpositionvalue", &R::vertFitPositionValue, nullptr},
      {"textrisepercentage", &R::text, "/textrise[1]"},
      {"macrofile", &R::text, "/macrofile"},
      {"paragraphleftindentvalue", &R::number, "/leftindent[0]"},
      {"stampdirection", &R::member<StampDirection, StampDirection::none>, "/stamp"},
      {"lastlinedistancevaluedescription",
       &R::memberOrPercent<LastLineDistance, LastLineDistance::percentage>, "/lastlinedist[1]"},
  };
  return rows;
}

std::vector<std::string> PdiBlock::propertyKeys() {
  std::vector<std::string> keys;
  // Names come from the table alone, so listing them sends no query to the document.
  for (const auto& row : Readers::table()) keys.emplace_back(row.key);
  return keys;
}

BlockValue PdiBlock::property(const std::string& key) {
  // Runs just the matching reader and does not consult the stored blockProps, so one property can
  // be had even if another would throw. Keys match exactly, including case.
  for (const auto& row : Readers::table()) {
    if (key == row.key) return row.read(*this, row.path);
  }
  throw vx::ArgumentError("No Block property '" + key + "'");
}

const BlockProps& PdiBlock::getBlockProps() {
  if (blockProps) return *blockProps;
  // Collected locally first: if a reader throws, say because a text path holds a number,
  // blockProps stays empty and the next call begins again.
  BlockProps props;
  // Unset results are stored as well, so at() finds every table key in the finished map and hands
  // back an unset value instead of throwing.
  for (const auto& row : Readers::table()) props.set(row.key, row.read(*this, row.path));
  blockProps = std::move(props);
  return *blockProps;
}

}  // namespace pdflib
