/*
 * Converts XHTML markup into PDFlib text and option lists. The markup is parsed with pugixml, and
 * _expand walks the nodes with a stack of styles: entering an element pushes its style and writes
 * what differs from the style below, leaving it writes the way back and pops. Output collects the
 * result as one string with inline lists for getPdflibText, or as runs for getRuns. Both entry
 * points share this walk and the handler's fields, so a handler can do only one conversion at a
 * time.
 */
#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <stdexcept>

#include "pkg_core/string_extension.hpp"

namespace pdflib::generator {

namespace {

std::string trimmed(std::string_view s) {
  // The parameter is unsigned because std::isspace is undefined for negative values, which UTF-8
  // bytes can be as plain char.
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && isSpace(s[begin])) ++begin;
  while (end > begin && isSpace(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

void replaceAll(std::string& s, char from, char to) { std::replace(s.begin(), s.end(), from, to); }

std::vector<std::string> split(const std::string& s, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = s.find(at, start);
    parts.push_back(
        s.substr(start, found == std::string::npos ? std::string::npos : found - start));
    if (found == std::string::npos) return parts;
    start = found + 1;
  }
}

// Drops a namespace prefix, so "x:p" is treated as "p"; a name that starts with the colon stays
// whole.
std::string localName(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos || colon == 0 ? name : name.substr(colon + 1);
}

[[noreturn]] void unhandled() { throw std::runtime_error("Unhandled"); }

// `text` equals the lowercase ASCII `word` but for case. An all-ASCII text is compared without
// Unicode lowercasing: it lowers ASCII letters to ASCII letters only.
bool isWord(std::string_view text, std::string_view word) {
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) return StringExtension::equalsIgnoreCase(text, word);
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

bool justified(const _StyleObject& style) { return isWord(style.textAlign, "justify"); }

// A text that an option list holds as one bare word, whatever characters open and close lists.
bool plainWord(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so words with non-ASCII letters count as plain; blanks, braces, "="
    // and quotes do not.
    if (u < 0x80 && std::isalnum(u) == 0 && c != '.' && c != '_' && c != '-' && c != '+' &&
        c != '#' && c != '%') {
      return false;
    }
  }
  return true;
}

}  // namespace

// Where a conversion goes: the textflow text with inline option lists, or runs.
class XhtmlHandler::Output {
 public:
  // A first, empty run is there from the start, so that text written ahead of all options has a
  // run to go to. getRuns removes it if it stays unused.
  Output(char open, std::vector<TextflowRun>* runs) : open_(open), runs_(runs) {
    if (runs_) runs_->emplace_back();
  }

  void text(const std::string& text) {
    if (runs_) {
      // Text is added to the latest run, and so falls under the options that opened it.
      runs_->back().text += text;
    } else {
      markup += text;
    }
  }

  // An option list as a caller wrote it.
  void list(const std::string& list) {
    if (runs_) {
      runs_->emplace_back().optlist = list;
    } else {
      // Written out, a list stands between the start character and ">": with "<" as start
      // character, "fontsize=12" becomes "<fontsize=12>".
      markup += open_;
      markup += list;
      markup += '>';
    }
  }

  // A list of options made here; none makes no list.
  void options(Options options) {
    if (options.empty()) return;
    // Only runs can carry options as separate keys and values. One key or value that is no plain
    // word, such as a font name with a blank, turns the whole list into text.
    bool plain = runs_ != nullptr;
    for (const TextflowRun::Option& option : options) {
      if (!plain) break;
      const std::string_view key(option.key);
      // The "&" in front of a macro name is no part of the word and is left out of the check.
      plain = plainWord(key.starts_with('&') ? key.substr(1) : key) &&
              (!option.value || plainWord(*option.value));
    }
    if (plain) {
      TextflowRun& run = runs_->emplace_back();
      run.hasOptions = true;
      run.options = std::move(options);
      return;
    }
    std::string list;
    for (const TextflowRun::Option& option : options) {
      if (!list.empty()) list += ' ';
      list += option.key;
      if (option.value) list += "=" + *option.value;
    }
    // The qualification is needed because the local string hides the method of the same name.
    this->list(trimmed(list));
  }

  std::string markup;

 private:
  char open_;
  std::vector<TextflowRun>* runs_;
};

std::string _StyleObject::toString() const {
  const auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
  return "color=" + color + ", textAlign=" + textAlign + ", fontSize=" + fontSize +
         ", fontFamily=" + fontFamily + ", letterSpacing=" + letterSpacing +
         ", bold=" + flag(bold) + ", italic=" + flag(italic) + ", underline=" + flag(underline);
}

// Returns the text with inline option lists; flow types other than XHTML get their text back
// untouched. The call can change begoptlistchar, and the new value stays for later calls, so
// callers read it after this call.
std::string XhtmlHandler::getPdflibText(const std::string& text, const std::string& flowtype) {
  clash_ = false;
  if (!StringExtension::equalsIgnoreCase(flowtype, "xhtml")) return text;
  Output out(begoptlistchar, nullptr);
  _convert(text, out);
  std::string& output = out.markup;

  // The character that opens lists also occurs in the text, so the two could not be told apart.
  // The search goes down from the current character to 1 and takes the first that the output does
  // not contain.
  if (clash_) {
    for (int n = static_cast<unsigned char>(begoptlistchar) - 1; n >= 1; --n) {
      if (output.find(static_cast<char>(n)) == std::string::npos) {
        begoptlistchar = static_cast<char>(n);
        // The lists already written still carry the old character, so everything is converted
        // again. The output holds all of the text, hence the new character does not clash a second
        // time.
        return getPdflibText(text, flowtype);
      }
    }
  }
  while (output.ends_with("\n\n")) output.erase(output.rfind('\n'));
  // Line breaks at the end have been cut down to one by now, since nested paragraphs each add
  // their own.
  return output;
}

// Returns the markup as runs, or nothing when an instruction in it sets the list characters, as
// such a setting only has meaning for written-out lists. Here clash_ plays no part, because runs
// keep text and options apart.
std::optional<std::vector<TextflowRun>> XhtmlHandler::getRuns(const std::string& text) {
  clash_ = false;
  listCharacters_ = false;
  std::vector<TextflowRun> runs;
  Output out(begoptlistchar, &runs);
  _convert(text, out);
  if (listCharacters_) return std::nullopt;
  // The run that Output starts with is dropped if neither text nor options went into it. An empty
  // markup therefore gives an empty vector and not a missing one.
  if (!runs.front().hasOptions && !runs.front().optlist && runs.front().text.empty()) {
    runs.erase(runs.begin());
  }
  if (!runs.empty()) {
    std::string& last = runs.back().text;
    while (last.ends_with("\n\n")) last.pop_back();
  }
  return runs;
}

void XhtmlHandler::_convert(const std::string& text, Output& output) {
  // The parsed assignments are keyed by the addresses of entries in styles_. The table is rebuilt
  // on the next line, so the old addresses must go first.
  assignments_.clear();
  styles_ = _parseStyleSheet();

  // The added element gives XML the single root it requires, so the text may be bare or hold
  // several paragraphs side by side.
  const std::string markup = "<text>" + text + "</text>";
  pugi::xml_document document;
  // No DTD is read and no external entity resolved: the parser knows only XML's own entities.
  const unsigned flags = pugi::parse_default | pugi::parse_pi | pugi::parse_comments |
                         pugi::parse_doctype | pugi::parse_declaration | pugi::parse_ws_pcdata;
  // Text nodes of white space alone are kept, or the blank between two inline elements would
  // vanish. Comments are kept as nodes too, so that _expand refuses them and they are not dropped
  // unnoticed.
  const pugi::xml_parse_result parsed =
      document.load_buffer(markup.data(), markup.size(), flags, pugi::encoding_utf8);
  if (!parsed) {
    // The offset counts within the wrapped markup, so it includes the six characters of the added
    // "<text>".
    throw std::invalid_argument(std::string("Markup is not well-formed: ") + parsed.description() +
                                " at offset " + std::to_string(parsed.offset));
  }

  // One style with default values lies at the bottom, so the outermost element also has a style to
  // be compared with.
  Stack stack{_StyleObject{}};
  _expand(document, stack, output);
}

// Reads entries of the form "name {body}" into a table. For "p {color:#FF0000} h1
// {font-size:20px}" the first closing brace ends the piece "p {color:#FF0000", which gives name
// "p" and body "color:#FF0000"; the next piece starts behind the brace. A later entry replaces an
// earlier one of the same name.
std::map<std::string, std::string> XhtmlHandler::_parseStyleSheet() const {
  std::map<std::string, std::string> table;
  const std::string& sheet = dictData_.stylesheet;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    if (sheet[i] == '{') {
      // Only the brace that brings the depth back to 0 ends an entry, so braces inside a body stay
      // part of it.
      ++depth;
    } else if (sheet[i] == '}' && --depth == 0) {
      const std::string piece = trimmed(std::string_view(sheet).substr(start, i - start));
      const std::size_t open = piece.find('{');
      const std::string name = trimmed(piece.substr(0, open));
      const std::string body =
          open == std::string::npos ? std::string() : trimmed(piece.substr(open + 1));
      table[name] = body;
      start = i + 1;
    }
  }
  return table;
}

void XhtmlHandler::_expand(const pugi::xml_node& node, Stack& stack, Output& output) {
  switch (node.type()) {
    case pugi::node_document:
      for (const pugi::xml_node& child : node.children()) _expand(child, stack, output);
      return;
    case pugi::node_pcdata: {
      const std::string text = node.value();
      // The clash is only noted here, and the walk goes on: getPdflibText needs the complete
      // output to find a free character.
      if (text.find(begoptlistchar) != std::string::npos) clash_ = true;
      output.text(text);
      return;
    }
    case pugi::node_pi: {
      // Instructions for any other target are an error and are not skipped.
      if (!isWord(node.name(), "pdflib")) unhandled();
      const std::string text = node.value();
      if (text.find("optlistchar") != std::string::npos) listCharacters_ = true;
      // A forced line break in justified text gets these two pieces in place of the instruction's
      // own list.
      if (!stack.empty() && text.find("nextline") != std::string::npos && justified(stack.back())) {
        output.options({{"lastalignment", "justify"}});
        output.text("\x13");
      } else if (text.find("leader=") != std::string::npos) {
        // The blank and the tab stand around the list, so that the leader has text on both sides.
        output.text(" ");
        output.list(text);
        output.text("\t");
      } else {
        output.list(text);
      }
      return;
    }
    case pugi::node_element:
      break;
    default:
      // Node kinds without a case, such as comments and CDATA sections, end the conversion with an
      // exception.
      unhandled();
  }

  const std::string name = localName(node.name());
  const pugi::xml_attribute styleAttribute = node.attribute("style");
  // The style attribute names an entry of the style sheet; without one, the element's own name is
  // looked up.
  const std::string styleKey = styleAttribute ? styleAttribute.value() : name;
  const auto entryOf = [this](const std::string& key) {
    const auto found = styles_.find(key);
    // A null entry stands for a name that the sheet lacks, and _parseStyle then just inherits.
    return found == styles_.end() ? nullptr : &found->second;
  };

  // The wrapping element has no style of its own. Nothing is pushed for it, which is why the end
  // below returns before it pops.
  if (name != "text") {
    std::string startName = name;
    if (name == "p" || name == "font") {
      stack.push_back(_parseStyle(stack, entryOf(styleKey)));
      // The start then refers to the macro of the chosen style: <p style="h1"> writes "&h1",
      // provided the sheet has that entry.
      startName = styleKey;
    } else if (name == "em" || name == "i") {
      stack.push_back(_copyStyle(stack));
      stack.back().italic = true;
    } else if (name == "strong" || name == "b") {
      stack.push_back(_copyStyle(stack));
      stack.back().bold = true;
    } else if (name == "u") {
      stack.push_back(_copyStyle(stack));
      stack.back().underline = true;
    } else {
      stack.push_back(_parseStyle(stack, entryOf(styleKey)));
    }
    // This has to follow the push, since it compares the top of the stack with the style below it.
    _applyStartStyle(startName, stack, output);
  }

  for (const pugi::xml_node& child : node.children()) _expand(child, stack, output);

  if (name == "text") return;
  if (name == "p") {
    if (!stack.empty()) {
      // The last line of a justified paragraph is set to the left, and the list has to come before
      // the line break that ends the paragraph.
      if (justified(stack.back())) {
        output.options({{"lastalignment", "left"}});
      }
      // The pop comes second, because the end still needs the style being left as well as the one
      // below it.
      _applyEndStyle("p", stack, output);
      stack.pop_back();
    }
    output.text("\n");
  } else if (!stack.empty()) {
    _applyEndStyle(name, stack, output);
    stack.pop_back();
  }
}

_StyleObject XhtmlHandler::_copyStyle(const Stack& stack) const {
  return stack.empty() ? _StyleObject{} : stack.back();
}

// Starts from the style in force and overwrites only the fields that the entry names; the others
// are inherited from the enclosing element.
_StyleObject XhtmlHandler::_parseStyle(const Stack& stack, const std::string* entry) const {
  _StyleObject style = _copyStyle(stack);
  if (entry == nullptr) return style;
  // An entry is split once for each conversion, however many elements use it. The key is the
  // entry's address, which holds as long as styles_ is not rebuilt.
  auto known = assignments_.find(entry);
  if (known == assignments_.end())
    known = assignments_.emplace(entry, _assignmentsOf(*entry)).first;
  for (const auto& [field, value] : known->second) style.*field = value;
  return style;
}

// Turns the body of an entry into pairs of a style field and its value. "fontname=Arial
// fontsize=16" gives fontFamily "Arial" and fontSize "16"; properties without a matching field are
// passed over.
std::vector<std::pair<std::string _StyleObject::*, std::string>> XhtmlHandler::_assignmentsOf(
    const std::string& entry) {
  std::vector<std::pair<std::string _StyleObject::*, std::string>> assignments;
  // A PDFlib option list "fontname=Arial fontsize=16" reads as "fontname:Arial;fontsize:16".
  std::string css = entry;
  if (css.find('=') != std::string::npos && css.find(' ') != std::string::npos) {
    replaceAll(css, '=', ':');
    replaceAll(css, ' ', ';');
  }
  for (const std::string& piece : split(css, ';')) {
    const std::vector<std::string> parts = split(trimmed(piece), ':');
    // split returns at least one part, so this access also holds for the empty piece behind a
    // closing semicolon.
    const std::string& property = parts[0];
    std::string _StyleObject::*field = nullptr;
    if (property == "color") {
      field = &_StyleObject::color;
    } else if (property == "font-family" || property == "fontname") {
      field = &_StyleObject::fontFamily;
    } else if (property == "font-size" || property == "fontsize") {
      field = &_StyleObject::fontSize;
    } else if (property == "letter-spacing") {
      field = &_StyleObject::letterSpacing;
    } else if (property == "text-align") {
      field = &_StyleObject::textAlign;
    }
    if (field == nullptr) continue;
    // A known property without a colon has no second part, and at throws std::out_of_range.
    std::string value = parts.at(1);
    if (field == &_StyleObject::fontSize) {
      // Sizes go into the options without a unit, so "16px" becomes "16".
      for (std::size_t px; (px = value.find("px")) != std::string::npos;) value.erase(px, 2);
    }
    assignments.emplace_back(field, std::move(value));
  }
  return assignments;
}

// Lists the options that lead from `other`, the style in force, to `style`, the one wanted. Equal
// fields add nothing, so two equal styles outside a paragraph give an empty list, and Output
// writes nothing for it.
XhtmlHandler::Options XhtmlHandler::_resolveStyle(const std::string& name,
                                                  const _StyleObject& style,
                                                  const _StyleObject& other) const {
  Options r;
  // Alignment is written for each paragraph that has one, even if it equals the style in force.
  if (!style.textAlign.empty() && name == "p") {
    r.push_back({"alignment", StringExtension::toLowerAscii(style.textAlign)});
    r.push_back({"maxspacing", "5000"});
  }
  // Family, bold and italic all end up in the one font name, so a change in any of them writes the
  // whole name again.
  if ((!style.fontFamily.empty() && style.fontFamily != other.fontFamily) ||
      style.bold != other.bold || style.italic != other.italic) {
    std::string fontname = style.fontFamily;
    // Bold goes before italic: "Arial" with both set becomes "ArialBold".
    if (style.bold) {
      fontname += "Bold";
    } else if (style.italic) {
      fontname += "Italic";
    }
    std::string encoding = "unicode";
    // The lookup uses the family without the suffix, so "ArialBold" gets the encoding recorded for
    // "Arial".
    if (dictData_.fontHandles.contains(style.fontFamily)) {
      encoding = dictData_.fontEncodings.valueOr(style.fontFamily, "unicode");
    }
    r.push_back({"fontname", fontname});
    r.push_back({"encoding", encoding});
  }
  if (!style.fontSize.empty() && style.fontSize != other.fontSize) {
    r.push_back({"fontsize", style.fontSize});
  }
  if (style.underline != other.underline) {
    r.push_back({"underline", style.underline ? "true" : "false"});
  }
  // Only "#" colours are passed on; a change to a colour in another notation writes nothing. The
  // one converted value serves for both filling and stroking.
  if (style.color != other.color && style.color.starts_with('#')) {
    const std::string color = colorWriter_(style.color);
    r.push_back({"fillcolor", color});
    r.push_back({"strokecolor", color});
  }
  return r;
}

void XhtmlHandler::_applyStartStyle(const std::string& name, const Stack& stack,
                                    Output& output) const {
  const _StyleObject& top = stack.back();
  // With a single style on the stack it is compared with itself, which leaves just the alignment
  // of a paragraph.
  const _StyleObject& reference = stack.size() > 1 ? stack[stack.size() - 2] : top;
  // The macro reference goes out first as a list of its own, and the differences follow in a
  // second one.
  if (styles_.contains(name)) output.options({{"&" + name, std::nullopt}});
  output.options(_resolveStyle(name, top, reference));
}

void XhtmlHandler::_applyEndStyle(const std::string& name, const Stack& stack,
                                  Output& output) const {
  const _StyleObject& top = stack.back();
  const _StyleObject& reference = stack.size() > 1 ? stack[stack.size() - 2] : top;
  // The arguments are swapped against the start, so the style below becomes the wanted one: an
  // <em> within "Arial" writes "ArialItalic" at its start and "Arial" at its end.
  output.options(_resolveStyle(name, reference, top));
}

}  // namespace pdflib::generator
