#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "pkg_core_ui/view_type.hpp"

// What a label shows for its text, without a display: the layout a view type chooses and the
// text transformations of the tile and table layouts.
namespace VXLabelContent {

enum class Layout { form, tile, table };

// Position 0 the form, 2 and 5 the tile, 4 and 6 on the table layout. Positions 1 and 3 throw
// NotImplementedException without a message.
Layout layoutOf(ViewType type);
Layout layoutOf(int position);

// A JSON text with blanks after `":`, `",` and before `,"`; longer than 64 characters it is cut
// to 64 followed by "...". Any other text with each "--" turned into a soft hyphen.
std::string transformedText(std::string_view text);

// The object a JSON text stands for: a list becomes the value of the one key "array"; a text
// that does not parse as an object gives the one entry "error" with the text.
nlohmann::ordered_json jsonObject(std::string_view text);

}  // namespace VXLabelContent
