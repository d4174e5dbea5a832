#pragma once

#include <string>
#include <vector>

#include "textflow.hpp"

namespace pdf_engine {

// How a fit treats the box: the fit options that shape the layout.
struct FitOptions {
  enum class Method { Nofit, Clip, Auto };
  enum class VerticalAlign { Top, Center, Bottom, Justify };
  Method method = Method::Nofit;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  FlowLength minFontSize{0.1, true};      // the smallest auto-shrunk size: points or % of the size
  std::string firstLineDist = "leading";  // or ascender, capheight, xheight, or a number
  std::string lastLineDist = "0";         // or descender, or a number
  int maxLines = 0;                       // 0: no limit
};

// A piece of one line in one style: its characters, where it starts and how wide it is.
struct PlacedRun {
  int style = 0;
  std::u32string text;
  double x = 0;           // from the box's left edge
  double width = 0;       // including the extra space of justified blanks
  double blankExtra = 0;  // added to every blank of the run
};

struct PlacedLine {
  std::vector<PlacedRun> runs;
  double baseline = 0;  // distance from the box's top edge down to the baseline
  double x = 0;         // start of the line's first character, from the box's left edge
  double width = 0;
  double ascent = 0, descent = 0;  // the largest of the line (descent positive)
  double leading = 0;
  int lastStyle = 0;  // style of the line's last character or command
  bool paragraphStart = false;
};

struct FlowLayout {
  std::vector<PlacedLine> lines;
  std::string reason;  // _stop, _boxfull, _nextpage, _boxempty
  size_t end = 0;      // first item not placed
  bool endParagraphStart = false;
  double scale = 1;  // the auto-shrink factor
  double firstLineDist = 0, lastLineDist = 0;
  double textHeight = 0;  // from the box top to the last line's bottom (lastlinedist)
};

// Lays the flow out from item `start` into a box of `width` x `height` points: breaks lines at
// blanks and after hyphens (soft hyphens show a hyphen when a line breaks there), honours forced
// breaks, indents, alignment, leading and the first and last line distances, and shrinks the text
// with fitmethod=auto until it fits. `paragraphStart` tells whether `start` opens a paragraph.
FlowLayout layoutTextflow(const Textflow& flow, size_t start, bool paragraphStart, double width,
                          double height, const FitOptions& options, const FlowMetrics& metrics);

// Options of a fit read from an option list (keys fitmethod, minfontsize, verticalalign,
// firstlinedist, lastlinedist, maxlines); other keys are left to the caller.
FitOptions fitOptionsFrom(const OptionList& options);

}  // namespace pdf_engine
