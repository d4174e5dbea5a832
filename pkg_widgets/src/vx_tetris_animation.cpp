/*
 * Draws a looping falling-blocks animation, centred in the widget. A ticker callback turns frame
 * times into elapsed milliseconds and asks for a redraw, and the draw handler derives the whole
 * picture from that one number. No board is stored, so a late or skipped frame changes only which
 * step is shown.
 */
#include "pkg_widgets/vx_tetris_animation.hpp"

#include <array>
#include <cmath>

namespace {

constexpr int kColumns = 10, kRows = 14, kCell = 16;
constexpr double kDropMs = 180;

struct Piece {
  std::array<std::array<int, 2>, 4> cells;
  int column;
};

// A fixed sequence of pieces that stack up and clear again.
constexpr std::array<Piece, 6> kPieces{{
    {{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, 0},  // O
    {{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 2},  // I
    {{{{0, 0}, {0, 1}, {1, 1}, {2, 1}}}, 6},  // J
    {{{{1, 0}, {0, 1}, {1, 1}, {2, 1}}}, 3},  // T
    {{{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}, 7},  // Z
    {{{{0, 0}, {0, 1}, {0, 2}, {1, 2}}}, 1},  // L
}};

}  // namespace

VXTetrisAnimation::VXTetrisAnimation() {
  set_size_request(kColumns * kCell, kRows * kCell);
  ticker_ = std::make_unique<VXMappedTicker>(*this, [this](gint64 now) {
    // The first tick becomes time zero. Ticks are in microseconds, hence the division by 1000.
    if (!start_) start_ = now;
    elapsedMs_ = (now - *start_) / 1000.0;
    queue_draw();
    return true;
  });
}

bool VXTetrisAnimation::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ox = (get_allocated_width() - kColumns * kCell) / 2.0;
  const double oy = (get_allocated_height() - kRows * kCell) / 2.0;
  cr->set_source_rgba(0, 0, 0, kOpacity);
  const int steps = static_cast<int>(elapsedMs_ / kDropMs);
  const int fallRows = kRows - 3;
  const int cycle = static_cast<int>(kPieces.size()) * fallRows;
  // One loop is 6 pieces times 11 rows, 66 steps. At 2000 ms, step 11 gives piece 1 at row 0.
  const int step = steps % cycle;
  const int current = step / fallRows;
  for (int i = 0; i <= current; ++i) {
    const Piece& p = kPieces[i];
    // Landed pieces rest in the bottom rows; the current one is falling.
    const int row = i < current ? fallRows - 1 - (i % 2) : step % fallRows;
    for (const auto& c : p.cells) {
      cr->rectangle(ox + (p.column + c[0]) * kCell + 1, oy + (row + c[1]) * kCell + 1, kCell - 2,
                    kCell - 2);
    }
  }
  cr->fill();
  return true;
}
