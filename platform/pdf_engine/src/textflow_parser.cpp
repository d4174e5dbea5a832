#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine_error.hpp"
#include "pdf_number.hpp"
#include "textflow.hpp"
#include "utf8_decoder.hpp"

namespace pdf_engine {
namespace {

// Named character references that texts use; numeric ones are read directly.
const std::map<std::string, char32_t, std::less<>>& namedReferences() {
  static const std::map<std::string, char32_t, std::less<>> names = {
      {"amp", U'&'},     {"lt", U'<'},       {"gt", U'>'},      {"quot", U'"'},
      {"apos", U'\''},   {"nbsp", 0xA0},     {"shy", 0xAD},     {"ensp", 0x2002},
      {"emsp", 0x2003},  {"thinsp", 0x2009}, {"ndash", 0x2013}, {"mdash", 0x2014},
      {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D},
      {"bull", 0x2022},  {"hellip", 0x2026}, {"euro", 0x20AC},  {"copy", 0xA9},
      {"reg", 0xAE},     {"trade", 0x2122},  {"deg", 0xB0},     {"auml", 0xE4},
      {"ouml", 0xF6},    {"uuml", 0xFC},     {"Auml", 0xC4},    {"Ouml", 0xD6},
      {"Uuml", 0xDC},    {"szlig", 0xDF},    {"zwsp", 0x200B},  {"times", 0xD7},
  };
  return names;
}

// A character reference at `at` ("&#x2003;", "&#8195;", "&nbsp;"): its code point, with `at`
// moved past it; nothing (and `at` unchanged) when the text there is no known reference.
std::optional<char32_t> characterReference(std::string_view text, size_t& at) {
  size_t end = text.find(';', at);
  if (end == std::string_view::npos || end - at > 12 || end == at + 1) return std::nullopt;
  std::string_view body = text.substr(at + 1, end - at - 1);
  char32_t cp = 0;
  if (body[0] == '#') {
    bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
      int digit = c >= '0' && c <= '9'          ? c - '0'
                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                : -1;
      if (digit < 0) return std::nullopt;
      cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      if (cp > 0x10FFFF) return std::nullopt;
    }
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  } else {
    auto found = namedReferences().find(body);
    if (found == namedReferences().end()) return std::nullopt;
    cp = found->second;
  }
  at = end + 1;
  return cp;
}

// The character of a backslash sequence whose backslash lies just before `at`: \\ \n \r \t
// \f \v \e, \xHH (two hex digits) or \NNN (three octal digits), with `at` moved past it;
// nothing (the backslash then stands for itself) when no sequence follows.
std::optional<char32_t> escapeSequence(std::string_view text, size_t& at) {
  auto digits = [&](size_t from, size_t count, int base) -> std::optional<char32_t> {
    if (from + count > text.size()) return std::nullopt;
    char32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
      char c = text[i];
      int digit = c >= '0' && c <= '9'                 ? c - '0'
                  : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                       : -1;
      if (digit < 0 || digit >= base) return std::nullopt;
      value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
    return value;
  };
  static const std::map<char, char32_t> simple = {{'\\', U'\\'}, {'n', U'\n'}, {'r', U'\r'},
                                                  {'t', U'\t'},  {'f', U'\f'}, {'v', U'\v'},
                                                  {'e', 0x1B}};
  if (auto found = simple.find(text[at]); found != simple.end()) {
    ++at;
    return found->second;
  }
  if (text[at] == 'x') {
    std::optional<char32_t> value = digits(at + 1, 2, 16);
    if (value) at += 3;
    return value;
  }
  std::optional<char32_t> value = digits(at, 3, 8);
  if (value && *value <= 0xFF) {
    at += 3;
    return value;
  }
  return std::nullopt;
}

// The end of the brace group opening at `open` (the index of its closing brace), honouring
// backslash escapes; npos when it is not closed.
size_t closingBrace(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

FlowAlignment alignmentOf(const std::string& value, const std::string& key) {
  if (value == "left") return FlowAlignment::Left;
  if (value == "center") return FlowAlignment::Center;
  if (value == "right") return FlowAlignment::Right;
  if (value == "justify") return FlowAlignment::Justify;
  throw EngineError("Option '" + key + "' has the bad value '" + value + "'");
}

// A number, or a number with "%" as a percentage.
FlowLength lengthOf(const OptionList& options, const std::string& key) {
  std::string value = options.getString(key);
  FlowLength length;
  if (!value.empty() && value.back() == '%') {
    length.percent = true;
    value.pop_back();
  }
  std::optional<double> number = OptionList::parseNumber(value);
  if (!number) throw EngineError("Option '" + key + "' needs a number, not '" + value + "'");
  length.value = *number;
  return length;
}

class Parser {
 public:
  Parser(FlowMetrics& metrics, Textflow& flow) : metrics_(metrics), flow_(flow) {}

  void createOptions(std::string_view optlist) {
    OptionList options = OptionList::parse(optlist);
    OptionList rest;
    std::string filtered;
    for (const auto& item : options.items()) {
      if (item.key == "begoptlistchar" || item.key == "endoptlistchar") {
        char32_t& target = item.key == "begoptlistchar" ? begin_ : end_;
        target = optionCharacter(item.key, OptionList::unescape(item.raw));
      } else if (item.key == "textlen") {
        // Lengths are taken from the text itself.
      } else {
        filtered += item.bare ? item.key : item.key + "={" + item.raw + "}";
        filtered += ' ';
      }
    }
    applyList(filtered, 0);
  }

  // The caller's macro definitions, read as the same definitions at the head of a text.
  void macros(std::string_view macros) {
    if (!macros.empty()) applyList("macro {\n" + std::string(macros) + "\n}", 0);
  }

  void run(const FlowRun& run) {
    if (run.hasItems) {
      applyItems(run.options, 0);
    } else if (run.hasOptlist) {
      inlineList(run.optlist);
    }
    text(run.text, false);
  }

  // A text; with `lists`, the opening character starts an inline option list.
  void text(std::string_view text, bool lists = true) {
    size_t at = 0;
    while (at < text.size()) {
      // Printable ASCII that opens nothing is shown as it is: most of a text.
      if (const unsigned char byte = static_cast<unsigned char>(text[at]);
          byte >= 0x20 && byte < 0x7F && byte != begin_ && byte != '\\' && byte != '&') {
        ++at;
        addChar(byte);
        continue;
      }
      size_t start = at;
      char32_t cp = decodeUtf8At(text, at);
      if (cp == begin_ && lists) {
        size_t close = findEnd(text, at);
        if (close == std::string_view::npos) {
          throw EngineError("Inline option list without its closing character");
        }
        inlineList(text.substr(at, close - at));
        at = close;
        decodeUtf8At(text, at);
        continue;
      }
      if (cp == U'\\' && style_.escapeSequence && at < text.size()) {
        if (std::optional<char32_t> escaped = escapeSequence(text, at)) {
          character(*escaped);
          continue;
        }
      }
      if (cp == U'&' && style_.charref) {
        size_t ref = start;
        if (std::optional<char32_t> referenced = characterReference(text, ref)) {
          at = ref;
          addChar(*referenced);
          continue;
        }
      }
      if (cp == U'\r' && at < text.size() && text[at] == '\n') ++at;
      character(cp);
    }
  }

 private:
  // A character of the text: a line, paragraph or page end, or one to show.
  void character(char32_t cp) {
    switch (cp) {
      case U'\r':
      case U'\n':
      case 0x2029:
        add(FlowItem::Kind::NextParagraph);
        break;
      case 0x0B:
      case 0x13:
      case 0x2028:
        add(FlowItem::Kind::NextLine);
        break;
      case 0x0C:
        add(FlowItem::Kind::NextPage);
        break;
      default:
        if (cp < 0x20 && cp != U'\t') break;  // other control characters show nothing
        addChar(cp);
    }
  }

  void inlineList(std::string_view list) {
    // An inline list may change the characters that open and close the later ones, as a Block
    // fill's text does in its leading list.
    if (list.find("optlistchar") != std::string_view::npos) {
      createOptions(list);
    } else {
      applyList(list, 0);
    }
  }

  static char32_t optionCharacter(const std::string& key, const std::string& value) {
    std::optional<double> code;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
      try {
        code = static_cast<double>(std::stoul(value.substr(2), nullptr, 16));
      } catch (const std::exception&) {
      }
    } else if (value.size() == 1 && !(value[0] >= '0' && value[0] <= '9')) {
      code = static_cast<unsigned char>(value[0]);
    } else {
      code = OptionList::parseNumber(value);
    }
    if (!code || *code < 1 || *code > 0x7F) {
      throw EngineError("Option '" + key + "' needs an ASCII character, not '" + value + "'");
    }
    return static_cast<char32_t>(*code);
  }

  // The closing character of an inline option list; braces may hold it.
  size_t findEnd(std::string_view text, size_t from) const {
    int depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\\' && depth > 0) {
        ++i;
      } else if (c == '{') {
        ++depth;
      } else if (c == '}') {
        depth = depth > 0 ? depth - 1 : 0;
      } else if (depth == 0 && static_cast<unsigned char>(c) == end_) {
        return i;
      }
    }
    return std::string_view::npos;
  }

  void applyList(std::string_view list, int depth) {
    if (depth > 16) throw EngineError("Macros refer to each other without end");
    // A macro definition is written "macro {name {options} ...}", without an equals sign.
    size_t first = list.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && list.substr(first, 5) == "macro") {
      size_t open = list.find_first_not_of(" \t\r\n=", first + 5);
      if (open != std::string_view::npos && list[open] == '{' && open > first + 5) {
        size_t close = closingBrace(list, open);
        if (close == std::string_view::npos) throw EngineError("Macro definition without its end");
        defineMacros(list.substr(open, close - open + 1));
        list = list.substr(close + 1);
      }
    }
    // A flow repeats its few inline lists (a macro in front of every paragraph): each is read
    // once. Entries stay where they are while applying the list reads others.
    auto known = parsedLists_.find(list);
    if (known == parsedLists_.end()) {
      known = parsedLists_.emplace(std::string(list), OptionList::parse(list)).first;
    }
    applyItems(known->second.items(), depth);
  }

  // The items of one option list, in order; a font named in them is loaded once they are done.
  void applyItems(const std::vector<OptionList::Item>& items, int depth) {
    bool fontChanged = false;
    for (const auto& item : items) {
      // One list for every item read: no branch uses it after a macro's items were applied.
      one_.setOnly(item);
      const OptionList& one = one_;
      const std::string& key = item.key;
      if (key.size() > 1 && key[0] == '&') {
        applyMacro(std::string_view(key).substr(1), depth + 1);
      } else if (key == "macro") {
        defineMacros("{" + item.raw + "}");
      } else if (key == "fontname") {
        style_.fontName = one.getString(key);
        fontChanged = true;
      } else if (key == "encoding") {
        style_.encoding = one.getString(key);
        fontChanged = true;
      } else if (key == "font") {
        style_.font = one.getInt(key);
        style_.fontName.clear();
      } else if (key == "fontsize") {
        double size = one.getNumber(key);
        if (size <= 0) throw EngineError("Option 'fontsize' must be positive");
        style_.fontSize = size;
      } else if (key == "leading") {
        style_.leading = lengthOf(one, key);
      } else if (key == "alignment") {
        style_.alignment = alignmentOf(one.getString(key), key);
      } else if (key == "lastalignment") {
        std::string value = one.getString(key);
        style_.lastAlignmentSet = value != "auto";
        if (style_.lastAlignmentSet) style_.lastAlignment = alignmentOf(value, key);
      } else if (key == "leftindent") {
        style_.leftIndent = lengthOf(one, key);
      } else if (key == "rightindent") {
        style_.rightIndent = lengthOf(one, key);
      } else if (key == "parindent") {
        style_.parIndent = lengthOf(one, key);
      } else if (key == "fillcolor") {
        style_.fillColor = color(one.getList(key), key);
      } else if (key == "strokecolor") {
        style_.strokeColor = color(one.getList(key), key);
      } else if (key == "underline") {
        style_.underline = one.getBool(key);
      } else if (key == "underlinewidth") {
        style_.underlineWidth = one.getNumber(key);
      } else if (key == "underlineposition") {
        style_.underlinePosition = one.getNumber(key);
      } else if (key == "textrendering") {
        int mode = one.getInt(key);
        if (mode < 0 || mode > 7) throw EngineError("Option 'textrendering' must be 0 to 7");
        style_.textRendering = mode;
      } else if (key == "wordspacing") {
        style_.wordSpacing = one.getNumber(key);
      } else if (key == "charspacing") {
        style_.charSpacing = one.getNumber(key);
      } else if (key == "horizscaling") {
        FlowLength scaling = lengthOf(one, key);
        if (scaling.value <= 0) throw EngineError("Option 'horizscaling' must be positive");
        style_.horizScaling = scaling.value;
      } else if (key == "textrise") {
        style_.textRise = one.getNumber(key);
      } else if (key == "maxspacing") {
        style_.maxSpacing = lengthOf(one, key).value;
      } else if (key == "minspacing") {
        // Justified lines only ever widen their blanks, so a minimum up to a normal blank holds
        // by itself; a wider one would need lines broken for it, which is not done. In points
        // it is measured against the blank of the font and size in force once the list is read.
        FlowLength spacing = lengthOf(one, key);
        if (spacing.percent && spacing.value > 100) throw minSpacingError(one.getString(key));
        minSpacingPoints_.reset();
        if (!spacing.percent) minSpacingPoints_ = std::make_pair(spacing.value, one.getString(key));
      } else if (key == "hortabsize") {
        style_.tabSize = lengthOf(one, key);
      } else if (key == "ruler") {
        style_.ruler = one.getNumbers(key);
      } else if (key == "charref") {
        style_.charref = one.getBool(key);
      } else if (key == "matchbox") {
        matchbox(item);
      } else if (key == "nextline" || key == "nextparagraph" || key == "nextpage") {
        if (one.getBool(key)) {
          add(key == "nextline"        ? FlowItem::Kind::NextLine
              : key == "nextparagraph" ? FlowItem::Kind::NextParagraph
                                       : FlowItem::Kind::NextPage);
        }
      } else if (key == "leader") {
        leader(item);
      } else if (key == "hortabmethod") {
        const std::string method = one.getString(key);
        if (method != "ruler" && method != "relative") {
          throw EngineError("Option 'hortabmethod' supports ruler and relative, not '" + method +
                            "'");
        }
        style_.rulerTabs = method == "ruler";
      } else if (key == "tabalignment") {
        // Text after a tab starts at its stop: left alignment is the one honoured.
        for (const std::string& alignment : one.getList(key)) {
          if (alignment != "left") {
            throw EngineError("Option 'tabalignment' supports left only, not '" + alignment + "'");
          }
        }
      } else if (key == "escapesequence") {
        style_.escapeSequence = one.getBool(key);
      } else if (key == "fixedleading") {
        style_.fixedLeading = one.getBool(key);
      } else if (key == "avoidbreak") {
        style_.avoidBreak = one.getBool(key);
      } else if (key == "embedding" || key == "subsetting" || key == "kerning") {
        // Fonts named in a flow are always embedded as subsets, and text is set without
        // kerning: only the value that says so is accepted.
        const bool wanted = key != "kerning";
        if (one.getBool(key) != wanted) {
          throw EngineError("Option '" + key + "=" + (wanted ? "false" : "true") +
                            "' is not supported in a text flow");
        }
      } else {
        throw EngineError("Unknown option '" + key + "'");
      }
    }
    if (fontChanged && !style_.fontName.empty()) {
      // A flow names its few fonts in front of every paragraph: each is looked up once.
      auto known = std::find_if(loadedFonts_.begin(), loadedFonts_.end(), [&](const auto& f) {
        return f.name == style_.fontName && f.encoding == style_.encoding;
      });
      if (known == loadedFonts_.end()) {
        int handle = metrics_.font(style_.fontName, style_.encoding);
        known = loadedFonts_.insert(loadedFonts_.end(), {style_.fontName, style_.encoding, handle});
      }
      style_.font = known->handle;
    }
    // Checked again after every list while in force: a smaller font narrows the blank.
    if (depth == 0 && minSpacingPoints_) {
      const auto& [points, given] = *minSpacingPoints_;
      if (style_.font < 0 || style_.fontSize <= 0) {
        throw EngineError(
            "Option 'minspacing' in points needs the font and size set with it; "
            "give it in percent of a blank instead, not '" +
            given + "'");
      }
      const double blank =
          metrics_.advance(style_.font, U' ') * style_.fontSize / 1000 * style_.horizScaling / 100;
      if (points > blank + 1e-9) throw minSpacingError(given);
    }
    dirty_ = true;
  }

  static EngineError minSpacingError(const std::string& given) {
    return EngineError("Option 'minspacing' supports at most 100% (a normal blank), not '" + given +
                       "'");
  }

  void defineMacros(std::string_view braced) {
    std::vector<std::string> parts = OptionList::splitRaw(braced.substr(1, braced.size() - 2));
    if (parts.size() % 2 != 0) throw EngineError("Macro definition without options for a name");
    for (size_t i = 0; i < parts.size(); i += 2) {
      macros_[parts[i]] = Macro{parts[i + 1], nullptr, false, std::nullopt, std::nullopt};
    }
  }

  // A macro's options are read on its first use and kept: a flow refers to its few macros again
  // and again (a style sheet's paragraph style in front of every paragraph).
  void applyMacro(std::string_view name, int depth) {
    auto found = macros_.find(name);
    if (found == macros_.end()) throw EngineError("Unknown macro '" + std::string(name) + "'");
    Macro& macro = found->second;
    size_t first = macro.options.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && macro.options.compare(first, 5, "macro") == 0) {
      // Definitions inside a macro are made anew on every use.
      applyList(std::string(macro.options), depth);
      return;
    }
    if (depth > 16) throw EngineError("Macros refer to each other without end");
    if (!macro.parsed) {
      macro.parsed = std::make_shared<const OptionList>(OptionList::parse(macro.options));
      macro.onlyStyle =
          std::all_of(macro.parsed->items().begin(), macro.parsed->items().end(),
                      [](const OptionList::Item& item) { return styleOnlyKey(item.key); });
    }
    // A macro that only sets the style gives the same style whenever it finds the same: a
    // paragraph style in front of every paragraph is read once.
    if (macro.onlyStyle && macro.styleBefore && *macro.styleBefore == style_) {
      style_ = *macro.styleAfter;
      dirty_ = true;
      return;
    }
    // Held here: the macro's own options may define it anew.
    const std::shared_ptr<const OptionList> parsed = macro.parsed;
    const bool onlyStyle = macro.onlyStyle;
    std::optional<TextStyle> before;
    if (onlyStyle) before = style_;
    applyItems(parsed->items(), depth);
    if (onlyStyle) {
      Macro& applied = macros_.find(name)->second;
      applied.styleBefore = std::move(before);
      applied.styleAfter = style_;
    }
  }

  // Keys whose effect is the style alone, made from their values and the style before.
  static bool styleOnlyKey(const std::string& key) {
    static const std::set<std::string, std::less<>> keys = {
        "fontname",       "encoding",          "fontsize",      "leading",     "alignment",
        "lastalignment",  "leftindent",        "rightindent",   "parindent",   "underline",
        "underlinewidth", "underlineposition", "textrendering", "wordspacing", "charspacing",
        "horizscaling",   "textrise",          "maxspacing",    "hortabsize",  "ruler",
        "charref",        "escapesequence",    "fixedleading",  "avoidbreak"};
    return keys.count(key) > 0;
  }

  Color color(const std::vector<std::string>& parts, const std::string& key) const {
    Color c;
    auto numbers = [&](size_t count) {
      if (parts.size() != count + 1) throw EngineError("Option '" + key + "' has a bad colour");
      for (size_t i = 0; i < count; ++i) {
        std::optional<double> n = OptionList::parseNumber(parts[i + 1]);
        if (!n || *n < 0 || *n > 1) throw EngineError("Option '" + key + "' has a bad colour");
        c.c[i] = *n;
      }
    };
    std::string space = parts.empty() ? "" : parts[0];
    if (space == "gray") {
      c.space = Color::Space::Gray;
      numbers(1);
    } else if (space == "rgb") {
      c.space = Color::Space::Rgb;
      numbers(3);
    } else if (space == "cmyk") {
      c.space = Color::Space::Cmyk;
      numbers(4);
    } else if ((space == "spot" || space == "spotname") && parts.size() == 3) {
      c.space = Color::Space::Spot;
      std::optional<double> handle = OptionList::parseNumber(parts[1]);
      c.spot = space == "spotname" ? metrics_.spotColor(parts[1])
               : handle            ? static_cast<int>(*handle)
                                   : -1;
      if (!metrics_.hasSpotColor(c.spot)) {
        throw EngineError("Option '" + key + "' names an unknown spot colour");
      }
      std::optional<double> tint = OptionList::parseNumber(parts[2]);
      if (!tint || *tint < 0 || *tint > 1) throw EngineError("Option '" + key + "' has a bad tint");
      c.c[0] = *tint;
    } else {
      throw EngineError("Option '" + key + "' has a bad colour");
    }
    return c;
  }

  void leader(const OptionList::Item& item) {
    std::string raw = OptionList::unescape(item.raw);
    if (raw == "none" || raw.empty()) {
      style_.leader.clear();
      return;
    }
    OptionList options = OptionList::parse(item.raw);
    options.requireKnown({"text", "alignment"});
    const std::string text = options.stringOr("text", ".");
    style_.leader.clear();
    for (size_t at = 0; at < text.size();) style_.leader += decodeUtf8At(text, at);
    if (style_.leader.empty()) throw EngineError("Option 'leader' has an empty text");
    style_.leaderAlignment = options.stringOr("alignment", "none");
    if (style_.leaderAlignment != "none" && style_.leaderAlignment != "justify" &&
        style_.leaderAlignment != "grid") {
      throw EngineError("Option 'leader' supports the alignments none, justify and grid, not '" +
                        style_.leaderAlignment + "'");
    }
  }

  void matchbox(const OptionList::Item& item) {
    std::string raw = OptionList::unescape(item.raw);
    if (item.bare || raw == "end") {
      style_.matchbox = -1;
      return;
    }
    OptionList options = OptionList::parse(item.raw);
    options.requireKnown({"name", "boxheight", "fillcolor", "strokecolor", "borderwidth"});
    MatchboxSpec spec;
    spec.name = options.stringOr("name", "");
    if (options.has("boxheight")) {
      std::vector<std::string> heights = options.getList("boxheight");
      if (heights.size() != 2) throw EngineError("Option 'boxheight' needs two values");
      spec.boxTop = heights[0];
      spec.boxBottom = heights[1];
    }
    if (options.has("fillcolor")) {
      spec.fill = true;
      spec.fillColor = color(options.getList("fillcolor"), "fillcolor");
    }
    if (options.has("strokecolor"))
      spec.strokeColor = color(options.getList("strokecolor"), "strokecolor");
    spec.borderWidth = options.numberOr("borderwidth", 0);
    spec.stroke = spec.borderWidth > 0;
    flow_.matchboxes.push_back(spec);
    style_.matchbox = static_cast<int>(flow_.matchboxes.size() - 1);
  }

  int currentStyle() {
    if (dirty_ || flow_.styles.empty()) {
      flow_.styles.push_back(style_);
      dirty_ = false;
    }
    return static_cast<int>(flow_.styles.size() - 1);
  }

  void add(FlowItem::Kind kind) { flow_.items.push_back({kind, 0, currentStyle()}); }

  void addChar(char32_t cp) {
    if (style_.font < 0) throw EngineError("Text without a font (option 'fontname' missing)");
    if (style_.fontSize <= 0) throw EngineError("Text without a font size (option 'fontsize')");
    flow_.items.push_back({FlowItem::Kind::Char, cp, currentStyle()});
  }

  FlowMetrics& metrics_;
  // A minspacing in points read in the option list being applied: points and the text given.
  std::optional<std::pair<double, std::string>> minSpacingPoints_;
  Textflow& flow_;
  TextStyle style_;
  bool dirty_ = true;
  OptionList one_;
  struct LoadedFont {
    std::string name, encoding;
    int handle;
  };
  std::vector<LoadedFont> loadedFonts_;  // the fonts this flow named, by name and encoding
  char32_t begin_ = U'<';
  char32_t end_ = U'>';
  struct Macro {
    std::string options;
    std::shared_ptr<const OptionList> parsed;          // read on first use
    bool onlyStyle = false;                            // its keys only set the style
    std::optional<TextStyle> styleBefore, styleAfter;  // of its last use, when onlyStyle
  };
  std::map<std::string, Macro, std::less<>> macros_;
  std::map<std::string, OptionList, std::less<>> parsedLists_;
};

}  // namespace

Textflow parseTextflow(std::string_view text, std::string_view optlist, FlowMetrics& metrics) {
  Textflow flow;
  flow.items.reserve(text.size());  // at most one item a byte
  Parser parser(metrics, flow);
  parser.createOptions(optlist);
  parser.text(text);
  return flow;
}

Textflow parseTextflowRuns(const std::vector<FlowRun>& runs, std::string_view macros,
                           std::string_view optlist, FlowMetrics& metrics) {
  Textflow flow;
  size_t bytes = 0;
  for (const FlowRun& run : runs) bytes += run.text.size();
  flow.items.reserve(bytes);  // at most one item a byte, and one per command in the options
  Parser parser(metrics, flow);
  parser.createOptions(optlist);
  parser.macros(macros);
  for (const FlowRun& run : runs) parser.run(run);
  return flow;
}

}  // namespace pdf_engine
