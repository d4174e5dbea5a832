#pragma once

#include <string>

// Pango markup of a plain text in which web and e-mail addresses are links; everything else is
// escaped, so the text cannot change the markup.
std::string linkMarkup(const std::string& text);
