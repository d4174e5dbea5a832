/*
 * Turns a name and its count into text, as a Markdown bullet like "- name: 3x" or as a debug
 * string.
 */
#include "kovaslip/media_info.hpp"

std::string MediaInfo::asMarkdown() const {
  return "- " + naam + ": " + std::to_string(aantal) + "x";
}

std::string MediaInfo::toString() const {
  return "MediaInfo(" + std::to_string(aantal) + ", " + naam + ")";
}
