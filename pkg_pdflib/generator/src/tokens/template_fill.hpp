#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib_interfaces/i_token.hpp"

// What the tokens that fill the Blocks of a page's template share.
namespace pdflib::generator::template_fill {

// Tells the listeners of an error and lets the progress run; the play goes on.
vx::Future<void> reportError(ScriptController& controller, const std::string& message);

// The template named by the Page that `parent` must be; a state error for any other parent.
const std::string& pageTemplate(const IToken* parent, const char* kind);

// Whether the page that `parent` is names a template whose page could not be opened: that was
// reported already, and its Blocks are left unfilled.
bool templatePageMissing(ScriptController& controller, const IToken* parent);

// The Blocks of the page's template; a state error when that template was never loaded.
const DictData::BlockMap& blocksOf(ScriptController& controller, const std::string& name);

// A Block fill: done at 0 or more; an exception is reported with its text, then handled as a
// failure, which reports the text that `failure` gives then.
vx::Future<void> fill(ScriptController& controller, const std::function<std::int64_t()>& call,
                      std::function<std::string()> failure);

// A page of a source PDF opened for a Block fill. When the document or the page does not open,
// `reported` holds the report of that failure, which also closes a document that did open.
struct SourcePage {
  DictData::Handle document = -1;
  DictData::Handle page = -1;
  std::optional<vx::Future<void>> reported;
};
SourcePage openSourcePage(ScriptController& controller, const std::string& path, std::int64_t page,
                          const std::string& documentOptions);

// Sets a graphics state with the fill opacity unless it is 1.
void applyAlpha(ScriptController& controller, double alpha);

}  // namespace pdflib::generator::template_fill
