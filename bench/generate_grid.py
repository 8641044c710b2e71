#!/usr/bin/env python3
"""Writes the data file of a large N x M grillage for the benchmarks.

N nodes per row along X (the short side), M rows along Y; nodes numbered
row by row, so the largest node difference of a bar is N and the band holds
3 x (N + 1) equations.  Bars along X and along Y, two property sets, the
edges simply supported (Z fixed) by RESG, four elastic supports, a few
hinged bars (ROTG), the bars of the middle row with their force diagram
requested, and three load cases: nodal loads on every node (CNOG), a
uniform load on every bar (CBRG) and the self weight (ACEG).

Usage: generate_grid.py N M [file]   (default file name G<N>X<M>.DAT)
"""

import sys


class CardWriter:
    """Card-image records: every field right-justified in its columns."""

    def __init__(self):
        self.lines = []

    def keyword(self, word):
        # Columns after a keyword stay blank, whatever the previous layout.
        assert 1 <= len(word) <= 4
        self.lines.append(word)

    def text(self, line, width):
        assert len(line) <= width
        self.lines.append(line)

    def record(self, *fields):
        """fields: ('I', width, value) or ('F', width, value)."""
        out = "    "  # columns 1 to 4 blank: a data record
        for kind, width, value in fields:
            if kind == "I":
                item = str(int(value))
            else:
                item = real_text(value)
            if len(item) > width:
                raise ValueError(f"{value} does not fit in {width} columns")
            out += item.rjust(width)
        self.lines.append(out.rstrip())

    def save(self, path):
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(self.lines) + "\n")


def real_text(value):
    """A short exact text for a real field of 10 columns: fixed point for
    moderate values, otherwise the shortest exponent form that reads back
    the same."""
    value = float(value)
    if value == 0.0:
        return "0.0"
    if 1e-3 <= abs(value) < 1e5:
        text = repr(value)
        if "e" not in text and len(text) <= 9:
            return text
    for digits in range(1, 8):
        text = f"{value:.{digits}E}"
        if float(text) == value:
            return text
    return f"{value:.3E}"


def I(value):
    return ("I", 5, value)


def F(value):
    return ("F", 10, value)


def write_geometry(card, n, m, spacing):
    last_node = n * m
    x_bars = m * (n - 1)
    y_bars = (m - 1) * n
    card.keyword("NOGP")
    # First row: nodes 1 to n along X; last row: from (m - 1) n + 1, rows n
    # apart.  Columns 10-14 of the second record are not used by the
    # generation; they carry the last node so that the pre-scan sizes the
    # node tables for all of them.
    card.record(I(1), I(n), I(1), F(0.0), F(0.0), F((n - 1) * spacing), F(0.0))
    card.record(I((m - 1) * n + 1), I(last_node), I(n), F(0.0),
                F((m - 1) * spacing), F((n - 1) * spacing), F((m - 1) * spacing))

    card.keyword("BARG")
    middle_row = (m + 1) // 2
    for row in range(1, m + 1):
        # Bars along X of one row: bar (row - 1)(n - 1) + k joins nodes
        # (row - 1) n + k and (row - 1) n + k + 1.
        first_bar = (row - 1) * (n - 1) + 1
        first_node = (row - 1) * n + 1
        diagram = 1 if row == middle_row else 0
        card.record(I(first_bar), I(first_bar + n - 2), I(1), I(first_node), I(1),
                    I(first_node + 1), I(1), I(1), I(diagram))
    # Bars along Y, all in one series: bar x_bars + k joins nodes k and k + n.
    card.record(I(x_bars + 1), I(x_bars + y_bars), I(1), I(1), I(1), I(n + 1), I(1),
                I(2), I(0))

    card.keyword("PROP")
    card.record(I(1), I(1), F(0.3), F(0.025), F(0.0071), F(1.0))
    card.record(I(2), I(1), F(0.4), F(0.0533), F(0.0133), F(1.0))
    card.keyword("MATL")
    card.record(I(1), F(2.5e7), F(1.0e7), F(25.0), F(1.0e-5))

    card.keyword("RESG")
    # The four edges simply supported: Z fixed, rotations free.  The side
    # edges leave out the corners, which the first and last rows hold.
    card.record(I(1), I(n), I(1), I(1), I(0), I(0))
    card.record(I((m - 1) * n + 1), I(last_node), I(1), I(1), I(0), I(0))
    if m > 2:
        card.record(I(n + 1), I((m - 2) * n + 1), I(n), I(1), I(0), I(0))
        card.record(I(2 * n), I((m - 1) * n), I(n), I(1), I(0), I(0))
    card.keyword("RES")
    # Four elastic supports in Z at the quarter points of the deck.
    for row in (m // 4 + 1, m - m // 4):
        for col in (n // 4 + 1, n - n // 4):
            card.record(I((row - 1) * n + col), I(2), I(0), I(0), F(5.0e4), F(0.0),
                        F(0.0))

    card.keyword("ROTG")
    # Every tenth bar along X of the second row hinged at its final end.
    second_row_first = (n - 1) + 1
    card.record(I(second_row_first), I(second_row_first + n - 2), I(10), I(0), I(1))
    card.keyword("FIMG")
    return x_bars + y_bars


def write_loads(card, n, m, bar_total):
    card.text("NODAL", 8)
    card.keyword("CNOG")
    card.record(I(1), I(n * m), I(1), F(-10.0), F(0.0), F(0.0))
    card.keyword("FIMC")

    card.text("BARRAS", 8)
    card.keyword("CBRG")
    # Type 5: uniform transverse load over the whole bar.
    card.record(I(1), I(bar_total), I(1), I(5), F(-5.0), F(1.0), F(0.0))
    card.keyword("FIMC")

    card.text("PESO", 8)
    card.keyword("ACEG")
    card.record(I(1), I(bar_total), I(1), F(-1.0))
    card.keyword("FIMC")
    card.keyword("FIME")


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    n, m = int(argv[1]), int(argv[2])
    if n < 2 or m < 2:
        sys.exit("a grillage needs at least 2 x 2 nodes")
    if n > m:
        sys.exit("N is the short side: give N <= M")
    if n * m > 99999:
        sys.exit("node numbers must fit in five columns")
    path = argv[3] if len(argv) == 4 else f"G{n}X{m}.DAT"
    card = CardWriter()
    card.text(f"GRELHA {n} X {m} NOS - BENCHMARK", 60)
    card.text("GERADA POR BENCH/GENERATE_GRID.PY", 60)
    card.text(f"GRELHA {n}X{m}", 20)
    bar_total = write_geometry(card, n, m, 0.5)
    write_loads(card, n, m, bar_total)
    card.save(path)
    print(path)


if __name__ == "__main__":
    main(sys.argv)
