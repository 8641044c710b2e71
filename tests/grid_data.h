// Tests only: the data file of an N x M grillage (the one bench/
// generate_grid.py writes, in short): nodes over a rectangle by NOGP, 0.5
// apart, bars along X row by row and along Y, the four edges simply
// supported, and two load cases, NODAL (a force on every node) and PESO
// (the self weight).  Big grids give runs long enough to be interrupted.
#pragma once

#include <string>

namespace grelha::testing {

inline std::string grid_data(int n, int m, const std::string& nodal_force = "-10.0") {
  auto field = [](const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
  };
  auto i5 = [&](long v) { return field(std::to_string(v), 5); };
  auto f10 = [&](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return field(text, 10);
  };
  const long last_node = static_cast<long>(n) * m;
  const long x_bars = static_cast<long>(m) * (n - 1);
  const long y_bars = static_cast<long>(m - 1) * n;
  const double x_end = 0.5 * (n - 1);
  const double y_end = 0.5 * (m - 1);
  std::string d = "GRELHA " + std::to_string(n) + " X " + std::to_string(m) +
                  "\nTESTE DE INTERRUPCAO\nGRELHA GERADA\nNOGP\n";
  d += "    " + i5(1) + i5(n) + i5(1) + f10(0) + f10(0) + f10(x_end) + f10(0) + "\n";
  d += "    " + i5(last_node - n + 1) + i5(last_node) + i5(n) + f10(0) + f10(y_end) + f10(x_end) +
       f10(y_end) + "\n";
  d += "BARG\n";
  for (long row = 1; row <= m; ++row) {
    const long first_bar = (row - 1) * (n - 1) + 1;
    const long first_node = (row - 1) * n + 1;
    d += "    " + i5(first_bar) + i5(first_bar + n - 2) + i5(1) + i5(first_node) + i5(1) +
         i5(first_node + 1) + i5(1) + i5(1) + i5(row == (m + 1) / 2 ? 1 : 0) + "\n";
  }
  d += "    " + i5(x_bars + 1) + i5(x_bars + y_bars) + i5(1) + i5(1) + i5(1) + i5(n + 1) + i5(1) +
       i5(2) + i5(0) + "\n";
  d += "PROP\n";
  d += "    " + i5(1) + i5(1) + field("0.3", 10) + field("0.025", 10) + field("0.0071", 10) +
       field("1.0", 10) + "\n";
  d += "    " + i5(2) + i5(1) + field("0.4", 10) + field("0.0533", 10) + field("0.0133", 10) +
       field("1.0", 10) + "\n";
  d += "MATL\n    " + i5(1) + field("2.5E+07", 10) + field("1.0E+07", 10) + field("25.0", 10) +
       field("1.0E-05", 10) + "\n";
  d += "RESG\n";
  const std::string held = i5(1) + i5(0) + i5(0);
  d += "    " + i5(1) + i5(n) + i5(1) + held + "\n";
  d += "    " + i5(last_node - n + 1) + i5(last_node) + i5(1) + held + "\n";
  d += "    " + i5(n + 1) + i5(last_node - 2 * n + 1) + i5(n) + held + "\n";
  d += "    " + i5(2 * n) + i5(last_node - n) + i5(n) + held + "\n";
  d += "FIMG\nNODAL\nCNOG\n    " + i5(1) + i5(last_node) + i5(1) + field(nodal_force, 10) +
       "\nFIMC\nPESO\nACEG\n    " + i5(1) + i5(x_bars + y_bars) + i5(1) + field("-1.0", 10) +
       "\nFIMC\nFIME\n";
  return d;
}

}  // namespace grelha::testing
