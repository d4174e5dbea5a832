#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg_pdflib_tokens/pdflib.hpp"

// The data-token trees of the two PDFs the job writes.
namespace pdf_trees {

inline constexpr double kPointsPerMm = 2.834645669291339;

// Fonts, the style sheet, and per page a footer text flow and a body text flow of paragraphs.
std::shared_ptr<pdflib::tokens::Pdflib> packingSlip(const std::vector<std::vector<std::string>>& pages,
                                                    const std::string& footerName,
                                                    const std::string& filename,
                                                    const std::string& intermediate);

struct Sticker {
  std::string text;
  std::string color;
};

// A grid of framed stickers, columns x rows per A4 page.
std::shared_ptr<pdflib::tokens::Pdflib> stickerSheet(const std::vector<Sticker>& stickers, int columns,
                                                     int rows, const std::string& filename,
                                                     const std::string& intermediate);

}  // namespace pdf_trees
