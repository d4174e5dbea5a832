/*
 * Builds a textflow from the texts of a token's CDATA children. The content travels in one of two
 * shapes: a single string with option lists written inline, or runs that keep text and options
 * apart, for a library that offers them. PreparedTextflow picks the shape in its constructor,
 * complete then adds the creation options, and create hands the result to the library; the calls
 * must come in this order, because create reads what complete has stored.
 */
#include "pkg_pdflib/generator/text/flow_text.hpp"

#include <cstdio>
#include <stdexcept>

#include "pkg_core/string_extension.hpp"
#include "pkg_pdflib_tokens/cdata.hpp"

namespace pdflib::generator {

namespace {

std::string joined(const std::vector<std::string>& texts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the replacement, so the loop ends even if `to` contains `from`. Of
  // two blanks after a newline, replacing "\n " by "\n" removes just the first.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

// The first UTF-8 character of `text`.
std::string firstCharacter(const std::string& text) {
  if (text.empty()) throw std::out_of_range("The text has no first character");
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte tells the length of the character; a stray continuation byte, 0x80 to 0xBF,
  // counts as a character of one byte.
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  return text.substr(0, length);
}

// The first UTF-16 code unit of a UTF-8 character, in lowercase hexadecimal.
std::string utf16Hex(const std::string& character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]) & 0x3Fu; };
  const auto lead = static_cast<unsigned char>(character[0]);
  unsigned code = lead;
  // For the two bytes C3 A9 this is (3 << 6) | 0x29, which is 0xE9.
  if (character.size() == 2) code = ((lead & 0x1Fu) << 6) | byte(1);
  if (character.size() == 3) code = ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
  if (character.size() == 4) {
    const unsigned point = ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    // A character beyond U+FFFF takes two UTF-16 units, and this is the first: U+1F600 less
    // 0x10000 is 0xF600, shifted by ten bits 0x3D, so the result is 0xD83D.
    code = 0xD800u + ((point - 0x10000u) >> 10);
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "%x", code);
  return hex;
}

}  // namespace

// Collects the CDATA children in their order and passes over children of other kinds.
std::vector<std::string> FlowText::cdataTexts(const TokenList& children, const std::string& token) {
  std::vector<std::string> texts;
  for (const TokenPtr& child : children) {
    if (const auto* cdata = dynamic_cast<const tokens::Cdata*>(child.get())) {
      // A NUL byte is refused here, where the message can still name the token and the position,
      // counted from 1.
      if (const auto nul = cdata->text.find('\0'); nul != std::string::npos) {
        throw std::invalid_argument(token + ": the text holds a NUL byte (at byte " +
                                    std::to_string(nul + 1) + "); remove it from the text");
      }
      texts.push_back(cdata->text);
    }
  }
  return texts;
}

FlowText FlowText::prepare(const std::vector<std::string>& texts, const std::string& flowtype,
                           bool plainText, XhtmlHandler& handler) {
  FlowText flow;
  if (plainText && flowtype == "text") {
    // The blank between two texts is taken out again after a line break or a soft hyphen: "a\n"
    // and "b" join to "a\n b" and end as "a\nb".
    flow.text = joined(texts, " ");
    replaceAll(flow.text, "\n ", "\n");
    replaceAll(flow.text, "\u00AD ", "\u00AD");
  } else {
    flow.text = handler.getPdflibText(joined(texts, "\n"), flowtype);
  }
  // This must follow getPdflibText, which may move the handler to another begoptlistchar. For
  // other flow types the text's own first character is taken, and an empty text throws.
  flow.startCharacter = StringExtension::equalsIgnoreCase(flowtype, "xhtml")
                            ? std::string(1, handler.begoptlistchar)
                            : firstCharacter(flow.text);
  // Taken off after the first character was read, so a text of a single line break still has one.
  if (flow.text.ends_with('\n')) flow.text.pop_back();
  return flow;
}

// Returns nothing when the content cannot go as runs; the caller then falls back to prepare. That
// holds for flow types other than XHTML, for options that set the list characters themselves and
// for a style sheet already written as an inline "<macro" list.
std::optional<FlowText::Runs> FlowText::prepareRuns(const std::vector<std::string>& texts,
                                                    const std::string& flowtype,
                                                    const Value& rawTextoptions,
                                                    const std::string& stylesheet,
                                                    XhtmlHandler& handler) {
  if (!StringExtension::equalsIgnoreCase(flowtype, "xhtml")) return std::nullopt;
  const std::string& raw = rawTextoptions.isNull() ? std::string() : rawTextoptions.asText();
  if (raw.find("optlistchar") != std::string::npos || stylesheet.starts_with("<macro")) {
    return std::nullopt;
  }
  std::optional<std::vector<TextflowRun>> runs = handler.getRuns(joined(texts, "\n"));
  if (!runs) return std::nullopt;
  Runs flow{std::move(*runs), stylesheet, std::string()};
  // One closing line break is dropped, as prepare does for the written-out text.
  if (!flow.runs.empty() && flow.runs.back().text.ends_with('\n')) flow.runs.back().text.pop_back();
  // Macros that the markup defines itself stand in for the style sheet's.
  for (const TextflowRun& run : flow.runs) {
    if (run.optlist && run.optlist->starts_with("macro")) flow.macros.clear();
  }
  return flow;
}

void FlowText::complete(const Value& rawTextoptions, const std::string& textoptions,
                        const std::string& stylesheet) {
  const std::string& raw = rawTextoptions.isNull() ? std::string() : rawTextoptions.asText();
  std::vector<std::string> options;
  // The options as the token gave them decide this, so a begoptlistchar set there is not given a
  // second time.
  if (raw.find("begoptlistchar") == std::string::npos) {
    options.push_back("begoptlistchar=0x" + utf16Hex(startCharacter));
  }
  options.push_back(textoptions);
  createOptions = joined(options, " ");

  // The style sheet goes in front only if the text defines no macros itself. With "<" as start
  // character, a bare sheet S becomes "<macro {", S and "}>" ahead of the text.
  if (text.find(startCharacter + "macro") == std::string::npos && !stylesheet.empty()) {
    if (!stylesheet.starts_with("<macro")) {
      text = startCharacter + "macro {\n" + stylesheet + "\n}>" + text;
    } else {
      text = stylesheet + text;
    }
  }
}

PreparedTextflow::PreparedTextflow(PdflibWrapper& pdf, const std::vector<std::string>& texts,
                                   const std::string& flowtype, const Value& rawTextoptions,
                                   const std::string& stylesheet, bool plainText,
                                   XhtmlHandler& handler)
    : pdf_(pdf), rawTextoptions_(rawTextoptions), stylesheet_(stylesheet) {
  // Our engine takes the markup's runs as they are; other libraries read them written out.
  if (pdf.offers_textflow_runs())
    runs_ = FlowText::prepareRuns(texts, flowtype, rawTextoptions, stylesheet, handler);
  // Exactly one of runs_ and flow_ is filled, and the other methods choose their way by testing
  // runs_.
  if (!runs_) flow_ = FlowText::prepare(texts, flowtype, plainText, handler);
}

// The runs take the options as they are, since their macros are stored apart; the written-out text
// still needs its start character and style sheet worked in.
void PreparedTextflow::complete(const std::string& createOptions) {
  if (runs_)
    runs_->createOptions = createOptions;
  else
    flow_->complete(rawTextoptions_, createOptions, stylesheet_);
}

// A negative handle counts as failure and becomes an exception, so a caller gets only handles from
// 0 up. The message quotes the written-out text, or names the token when there are just runs.
std::int64_t PreparedTextflow::create(const std::string& tokenName) {
  const std::int64_t handle =
      runs_ ? pdf_.create_textflow_runs(runs_->runs, runs_->macros, runs_->createOptions)
            : pdf_.create_textflow(flow_->text, flow_->createOptions);
  if (handle < 0) {
    throw std::runtime_error("Could not create textflow from " +
                             (flow_ ? flow_->text : "the markup of '" + tokenName + "'"));
  }
  return handle;
}

}  // namespace pdflib::generator
