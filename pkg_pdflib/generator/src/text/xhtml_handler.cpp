#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <stdexcept>

#include "pkg_core/string_extension.hpp"

namespace pdflib::generator {

namespace {

std::string trimmed(std::string_view s) {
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

std::string localName(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos || colon == 0 ? name : name.substr(colon + 1);
}

[[noreturn]] void unhandled() { throw std::runtime_error("Unhandled"); }

}  // namespace

std::string _StyleObject::toString() const {
  const auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
  return "color=" + color + ", textAlign=" + textAlign + ", fontSize=" + fontSize +
         ", fontFamily=" + fontFamily + ", letterSpacing=" + letterSpacing +
         ", bold=" + flag(bold) + ", italic=" + flag(italic) + ", underline=" + flag(underline);
}

std::string XhtmlHandler::getPdflibText(const std::string& text, const std::string& flowtype) {
  clash_ = false;
  if (!StringExtension::equalsIgnoreCase(flowtype, "xhtml")) return text;
  styles_ = _parseStyleSheet();

  const std::string markup = "<text>" + text + "</text>";
  pugi::xml_document document;
  // No DTD is read and no external entity resolved: the parser knows only XML's own entities.
  const unsigned flags = pugi::parse_default | pugi::parse_pi | pugi::parse_comments |
                         pugi::parse_doctype | pugi::parse_declaration | pugi::parse_ws_pcdata;
  const pugi::xml_parse_result parsed =
      document.load_buffer(markup.data(), markup.size(), flags, pugi::encoding_utf8);
  if (!parsed) {
    throw std::invalid_argument(std::string("Markup is not well-formed: ") + parsed.description() +
                                " at offset " + std::to_string(parsed.offset));
  }

  std::string output;
  Stack stack{_StyleObject{}};
  _expand(document, stack, output);

  if (clash_) {
    for (int n = static_cast<unsigned char>(begoptlistchar) - 1; n >= 1; --n) {
      if (output.find(static_cast<char>(n)) == std::string::npos) {
        begoptlistchar = static_cast<char>(n);
        return getPdflibText(text, flowtype);
      }
    }
  }
  while (output.ends_with("\n\n")) output.erase(output.rfind('\n'));
  return output;
}

std::map<std::string, std::string> XhtmlHandler::_parseStyleSheet() const {
  std::map<std::string, std::string> table;
  const std::string& sheet = dictData_.stylesheet;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    if (sheet[i] == '{') {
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

void XhtmlHandler::_expand(const pugi::xml_node& node, Stack& stack, std::string& output) {
  switch (node.type()) {
    case pugi::node_document:
      for (const pugi::xml_node& child : node.children()) _expand(child, stack, output);
      return;
    case pugi::node_pcdata: {
      const std::string text = node.value();
      if (text.find(begoptlistchar) != std::string::npos) clash_ = true;
      output += text;
      return;
    }
    case pugi::node_pi: {
      if (!StringExtension::equalsIgnoreCase(node.name(), "pdflib")) unhandled();
      const std::string text = node.value();
      if (!stack.empty() && text.find("nextline") != std::string::npos &&
          StringExtension::equalsIgnoreCase(stack.back().textAlign, "justify")) {
        output += begoptlistchar;
        output += "lastalignment=justify>\x13";
      } else if (text.find("leader=") != std::string::npos) {
        output += ' ';
        output += begoptlistchar;
        output += text + ">\t";
      } else {
        output += begoptlistchar;
        output += text + ">";
      }
      return;
    }
    case pugi::node_element:
      break;
    default:
      unhandled();
  }

  const std::string name = localName(node.name());
  const pugi::xml_attribute styleAttribute = node.attribute("style");
  const std::string styleKey = styleAttribute ? styleAttribute.value() : name;
  const auto entryOf = [this](const std::string& key) {
    const auto found = styles_.find(key);
    return found == styles_.end() ? nullptr : &found->second;
  };

  if (name != "text") {
    std::string startName = name;
    if (name == "p" || name == "font") {
      stack.push_back(_parseStyle(stack, entryOf(styleKey)));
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
    output += _applyStartStyle(startName, stack);
  }

  for (const pugi::xml_node& child : node.children()) _expand(child, stack, output);

  if (name == "text") return;
  if (name == "p") {
    if (!stack.empty()) {
      if (StringExtension::equalsIgnoreCase(stack.back().textAlign, "justify")) {
        output += begoptlistchar;
        output += "lastalignment=left>";
      }
      output += _applyEndStyle("p", stack);
      stack.pop_back();
    }
    output += '\n';
  } else if (!stack.empty()) {
    output += _applyEndStyle(name, stack);
    stack.pop_back();
  }
}

_StyleObject XhtmlHandler::_copyStyle(const Stack& stack) const {
  return stack.empty() ? _StyleObject{} : stack.back();
}

_StyleObject XhtmlHandler::_parseStyle(const Stack& stack, const std::string* entry) const {
  _StyleObject style = _copyStyle(stack);
  if (entry == nullptr) return style;

  // A PDFlib option list "fontname=Arial fontsize=16" reads as "fontname:Arial;fontsize:16".
  std::string css = *entry;
  if (css.find('=') != std::string::npos && css.find(' ') != std::string::npos) {
    replaceAll(css, '=', ':');
    replaceAll(css, ' ', ';');
  }
  for (const std::string& piece : split(css, ';')) {
    const std::vector<std::string> parts = split(trimmed(piece), ':');
    const std::string& property = parts[0];
    std::string* field = nullptr;
    if (property == "color") {
      field = &style.color;
    } else if (property == "font-family" || property == "fontname") {
      field = &style.fontFamily;
    } else if (property == "font-size" || property == "fontsize") {
      field = &style.fontSize;
    } else if (property == "letter-spacing") {
      field = &style.letterSpacing;
    } else if (property == "text-align") {
      field = &style.textAlign;
    }
    if (field == nullptr) continue;
    std::string value = parts.at(1);
    if (field == &style.fontSize) {
      for (std::size_t px; (px = value.find("px")) != std::string::npos;) value.erase(px, 2);
    }
    *field = value;
  }
  return style;
}

std::string XhtmlHandler::_resolveStyle(const std::string& name, const _StyleObject& style,
                                        const _StyleObject& other) const {
  std::string r;
  if (!style.textAlign.empty() && name == "p") {
    r += "alignment=" + StringExtension::toLowerAscii(style.textAlign) + " maxspacing=5000 ";
  }
  if ((!style.fontFamily.empty() && style.fontFamily != other.fontFamily) ||
      style.bold != other.bold || style.italic != other.italic) {
    r += "fontname=" + style.fontFamily;
    if (style.bold) {
      r += "Bold";
    } else if (style.italic) {
      r += "Italic";
    }
    std::string encoding = "unicode";
    if (dictData_.fontHandles.contains(style.fontFamily)) {
      encoding = dictData_.fontEncodings.valueOr(style.fontFamily, "unicode");
    }
    r += " encoding=" + encoding + " ";
  }
  if (!style.fontSize.empty() && style.fontSize != other.fontSize) {
    r += "fontsize=" + style.fontSize + " ";
  }
  if (style.underline != other.underline) {
    r += std::string("underline=") + (style.underline ? "true" : "false") + " ";
  }
  if (style.color != other.color && style.color.starts_with('#')) {
    const std::string color = colorWriter_(style.color);
    r += "fillcolor=" + color + " strokecolor=" + color + " ";
  }
  return r;
}

std::string XhtmlHandler::_applyStartStyle(const std::string& name, const Stack& stack) const {
  const _StyleObject& top = stack.back();
  const _StyleObject& reference = stack.size() > 1 ? stack[stack.size() - 2] : top;
  std::string r = trimmed(_resolveStyle(name, top, reference));
  if (!r.empty()) r = begoptlistchar + r + ">";
  if (styles_.contains(name)) return begoptlistchar + ("&" + name + ">") + r;
  return r;
}

std::string XhtmlHandler::_applyEndStyle(const std::string& name, const Stack& stack) const {
  const _StyleObject& top = stack.back();
  const _StyleObject& reference = stack.size() > 1 ? stack[stack.size() - 2] : top;
  const std::string r = trimmed(_resolveStyle(name, reference, top));
  return r.empty() ? std::string() : begoptlistchar + r + ">";
}

}  // namespace pdflib::generator
