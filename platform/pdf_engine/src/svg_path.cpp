/*
 * Turns SVG path data into absolute moves, lines, cubic curves and closes. parseSvgPath pulls
 * commands and numbers from a Reader that passes through the text once, and it keeps the current
 * point, the subpath's start and the last control point, because relative and smooth commands are
 * worked out from them. Quadratic curves are rewritten as cubics in place, while arcs go through
 * addArc. Bad input throws, so a caller gets the whole path or no steps.
 */
#include "svg_path.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  void skip() {
    while (pos_ < data_.size() &&
           (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ','))
      ++pos_;
  }
  bool atEnd() {
    skip();
    return pos_ >= data_.size();
  }
  bool atNumber() {
    skip();
    if (pos_ >= data_.size()) return false;
    char c = data_[pos_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  // Call it only after atEnd() returned false, because it reads a character without checking for
  // the end.
  char command() {
    skip();
    char c = data_[pos_++];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      throw EngineError("SVG path: expected a command at '" + std::string(1, c) + "'");
    }
    return c;
  }
  double number() {
    if (!atNumber()) throw EngineError("SVG path: a number is missing");
    // strtod needs a terminated string, which a view does not promise, hence the copy. It stops
    // where the number ends, so "10-5" gives 10 and then -5.
    std::string text(data_.substr(pos_, 64));
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) throw EngineError("SVG path: bad number");
    pos_ += static_cast<size_t>(end - text.c_str());
    return value;
  }
  // Arc flags may be written without separators ("0 01 10").
  bool flag() {
    skip();
    if (pos_ >= data_.size() || (data_[pos_] != '0' && data_[pos_] != '1')) {
      throw EngineError("SVG path: an arc flag is missing");
    }
    return data_[pos_++] == '1';
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

void addArc(std::vector<PathStep>& out, double x1, double y1, double rx, double ry, double angle,
            bool large, bool sweep, double x2, double y2) {
  // A zero radius leaves no ellipse to follow, and the divisions by the radii below need nonzero
  // values.
  if (rx == 0 || ry == 0) {
    out.push_back({'l', {x2, y2}});
    return;
  }
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  double phi = angle * kPi / 180, cp = std::cos(phi), sp = std::sin(phi);
  // Half the chord, turned into the ellipse's own axes with the chord's middle as origin: the arc
  // runs from (x1p, y1p) to (-x1p, -y1p).
  double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
  double x1p = cp * dx + sp * dy, y1p = -sp * dx + cp * dy;
  double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  // Radii too small to span the chord grow by one factor until they just reach. With half a chord
  // of 10 and both radii 5, lambda is 4 and the radii become 10.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // Two ellipses can pass through both points, and the flags choose the centre by the sign. For
  // enlarged radii num is about 0, and max() keeps a slightly negative rounding result out of the
  // square root.
  double coef = std::sqrt(std::max(0.0, num / den)) * (large == sweep ? -1 : 1);
  double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
  double cx = cp * cxp - sp * cyp + (x1 + x2) / 2, cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
  auto angleOf = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  double start = angleOf(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  double delta = angleOf((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  // atan2 gives the short way round, so a delta against the sweep direction becomes the rest of
  // the turn: 90 degrees with sweep off turns into -270.
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  // Each cubic covers at most a quarter turn, so 200 degrees take 3 segments. k scales the
  // handles, about 0.5523 for a quarter turn, and takes the sign of step, so both directions share
  // the formulas.
  int segments = static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2)));
  double step = delta / segments, k = 4.0 / 3.0 * std::tan(step / 4);
  auto point = [&](double t, double& x, double& y) {
    x = cx + rx * std::cos(t) * cp - ry * std::sin(t) * sp;
    y = cy + rx * std::cos(t) * sp + ry * std::sin(t) * cp;
  };
  auto derivative = [&](double t, double& x, double& y) {
    x = -rx * std::sin(t) * cp - ry * std::cos(t) * sp;
    y = -rx * std::sin(t) * sp + ry * std::cos(t) * cp;
  };
  for (int i = 0; i < segments; ++i) {
    double t1 = start + i * step, t2 = t1 + step;
    double ax, ay, bx, by, dax, day, dbx, dby;
    point(t1, ax, ay);
    point(t2, bx, by);
    derivative(t1, dax, day);
    derivative(t2, dbx, dby);
    out.push_back({'c', {ax + k * dax, ay + k * day, bx - k * dbx, by - k * dby, bx, by}});
  }
}

}  // namespace

std::vector<PathStep> parseSvgPath(std::string_view data) {
  std::vector<PathStep> out;
  Reader in(data);
  double x = 0, y = 0, startX = 0, startY = 0;
  double lastCx = 0, lastCy = 0;  // reflected control point for S and T
  char last = 0;
  char cmd = 0;
  while (!in.atEnd()) {
    if (!in.atNumber()) {
      cmd = in.command();
    } else if (cmd == 0) {
      throw EngineError("SVG path must start with a command");
    } else if (cmd == 'M') {
      cmd = 'L';  // further pairs after a move are lines
    } else if (cmd == 'm') {
      cmd = 'l';
    }
    bool rel = std::islower(static_cast<unsigned char>(cmd));
    // Relative coordinates of one command count from the point where it began, so ox and oy stay
    // fixed while its numbers are read.
    double ox = rel ? x : 0, oy = rel ? y : 0;
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
    switch (upper) {
      case 'M':
        x = ox + in.number();
        y = oy + in.number();
        startX = x;
        startY = y;
        out.push_back({'m', {x, y}});
        break;
      case 'L':
        x = ox + in.number();
        y = oy + in.number();
        out.push_back({'l', {x, y}});
        break;
      case 'H':
        x = ox + in.number();
        out.push_back({'l', {x, y}});
        break;
      case 'V':
        y = oy + in.number();
        out.push_back({'l', {x, y}});
        break;
      case 'C': {
        double v[6];
        for (int i = 0; i < 6; ++i) v[i] = (i % 2 ? oy : ox) + in.number();
        out.push_back({'c', {v[0], v[1], v[2], v[3], v[4], v[5]}});
        lastCx = v[2];
        lastCy = v[3];
        x = v[4];
        y = v[5];
        break;
      }
      case 'S': {
        // The first handle mirrors the last one only after C or S. At (10, 0) with the last handle
        // at (8, 5) it becomes (12, -5).
        bool smooth = last == 'C' || last == 'S';
        double c1x = smooth ? 2 * x - lastCx : x, c1y = smooth ? 2 * y - lastCy : y;
        double v[4];
        for (int i = 0; i < 4; ++i) v[i] = (i % 2 ? oy : ox) + in.number();
        out.push_back({'c', {c1x, c1y, v[0], v[1], v[2], v[3]}});
        lastCx = v[0];
        lastCy = v[1];
        x = v[2];
        y = v[3];
        break;
      }
      case 'Q':
      case 'T': {
        double qx, qy;
        if (upper == 'Q') {
          qx = ox + in.number();
          qy = oy + in.number();
        } else {
          bool smooth = last == 'Q' || last == 'T';
          qx = smooth ? 2 * x - lastCx : x;
          qy = smooth ? 2 * y - lastCy : y;
        }
        double ex = ox + in.number(), ey = oy + in.number();
        // A quadratic curve as the cubic curve that draws the same.
        out.push_back({'c',
                       {x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), ex + 2.0 / 3 * (qx - ex),
                        ey + 2.0 / 3 * (qy - ey), ex, ey}});
        // The quadratic's own control point is kept, not a cubic handle, since a following T
        // mirrors it. A T stores its point too, so chains work.
        lastCx = qx;
        lastCy = qy;
        x = ex;
        y = ey;
        break;
      }
      case 'A': {
        double rx = in.number(), ry = in.number(), angle = in.number();
        bool large = in.flag(), sweep = in.flag();
        double ex = ox + in.number(), ey = oy + in.number();
        addArc(out, x, y, rx, ry, angle, large, sweep, ex, ey);
        x = ex;
        y = ey;
        break;
      }
      case 'Z':
        out.push_back({'h', {}});
        x = startX;
        y = startY;
        break;
      default:
        throw EngineError("SVG path: unknown command '" + std::string(1, cmd) + "'");
    }
    last = upper;
    // Z takes no numbers, so with cmd left at Z a number after it would stay unread and the loop
    // would not end. Clearing cmd makes it an error.
    if (upper == 'Z') cmd = 0;
  }
  return out;
}

}  // namespace pdf_engine
