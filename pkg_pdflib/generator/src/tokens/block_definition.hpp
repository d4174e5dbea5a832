#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pkg_pdflib_enums/fit_orientation.hpp"
#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib::generator {
class ScriptController;
}

// The Block definitions that the block tokens build from object containers.
namespace pdflib::generator::block_definition {

struct Rect {
  double llx = 0, lly = 0, urx = 0, ury = 0;
};

struct Kind {
  const char* subtype;
  const char* fitmethod;
  const char* position;
};

// The four corners as numbers.
Rect readRect(ScriptController& controller, const Value& llx, const Value& lly, const Value& urx,
              const Value& ury);

// Makes the Block dictionary with its rectangle, name, kind and orientation; answers its handle.
// `extra` entries follow the orientation (before the position).
std::int64_t begin(ScriptController& controller, const std::string& name, const Rect& rect,
                   const Kind& kind, FitOrientation orientate,
                   const std::vector<std::string>& extra = {});

// Adds the position array and the Custom dictionary with `custom` entries.
void finish(ScriptController& controller, std::int64_t block, const Kind& kind,
            const std::vector<std::string>& custom);

// Enters the Block into the page's container under its name.
void enter(ScriptController& controller, const std::string& name, std::int64_t block);

inline constexpr Kind kText{"Text", "auto", "0 100"};
inline constexpr Kind kImage{"Image", "auto", "0 0"};
inline constexpr Kind kPdf{"PDF", "nofit", "0 0"};

// A text, info or image Block: the Block, its position and its field; kept in `token.handle`.
template <class Token>
void defineSimple(Token& token, const Kind& kind) {
  ScriptController& c = token.controller();
  const Rect rect = readRect(c, token.llx, token.lly, token.urx, token.ury);
  token.handle = begin(c, token.name, rect, kind, token.orientate);
  finish(c, token.handle, kind, {"type=string key=field value=" + token.name});
}

}  // namespace pdflib::generator::block_definition
