/*
 * Tests fewestRuns and acrossRuns by painting the returned runs back onto a grid and comparing it
 * with the input. The run counts are checked against known shapes and against an exhaustive search
 * on small random clusters. paintRuns replays each run in HCHAR or VCHAR order and flags any cell
 * painted twice. bruteForceRuns counts the runs for every across/down assignment of the painted
 * cells.
 */
#include "screens/runcover.h"

#include <gtest/gtest.h>

#include <random>

namespace screens {
namespace {

// Paints the runs over a grid of `base` and returns it, checking that no
// cell is painted twice.
TiGrid paintRuns(const std::vector<CharRun>& runs, int base, bool& overlap) {
  TiGrid grid;
  grid.fill(static_cast<uint8_t>(base));
  std::array<bool, kTiCells> painted{};
  overlap = false;
  for (const CharRun& run : runs) {
    // k is the run's start in its own call order: the row-major index for across, or col*24+row
    // for down. For example, a down run at row 23, column 10 starts at k = 9*24 + 22 = 238.
    int k = run.down ? (run.col - 1) * kTiRows + run.row - 1 : (run.row - 1) * kTiCols + run.col - 1;
    for (int n = 0; n < run.count; ++n, ++k) {
      // A down position k maps back to row k%24, column k/24, so the example goes 238 → (22,9),
      // 239 → (23,9), 240 → (0,10), which is the top of the next column. For across runs k is the
      // cell itself, so a run continues past a row end into the next row.
      const int cell = run.down ? (k % kTiRows) * kTiCols + k / kTiRows : k;
      overlap = overlap || painted[static_cast<size_t>(cell)];
      painted[static_cast<size_t>(cell)] = true;
      grid[static_cast<size_t>(cell)] = static_cast<uint8_t>(run.code);
    }
  }
  return grid;
}

// The fewest runs found by trying every across/down choice for the cells.
size_t bruteForceRuns(const TiGrid& grid, int base) {
  std::vector<int> cells;
  for (int c = 0; c < kTiCells; ++c)
    if (grid[static_cast<size_t>(c)] != base) cells.push_back(c);
  size_t best = SIZE_MAX;
  // Each bit of mask chooses down (1) or across (0) for one painted cell. At most 11 cells are
  // painted, so there are at most 2048 choices.
  for (uint32_t mask = 0; mask < (1u << cells.size()); ++mask) {
    std::array<int, kTiCells> dir{};  // 0 not painted, 1 across, 2 down
    for (size_t i = 0; i < cells.size(); ++i) dir[static_cast<size_t>(cells[i])] = (mask >> i) & 1 ? 2 : 1;
    size_t runs = 0;
    // A cell starts a new run unless its predecessor in its own call order is painted in the same
    // direction with the same code, so the number of starts equals the number of runs.
    for (int c : cells) {
      const int d = dir[static_cast<size_t>(c)];
      int prev;
      if (d == 1) {
        // The predecessor across is c-1, which for a row's first cell is the last cell of the row
        // above.
        prev = c == 0 ? -1 : c - 1;
      } else {
        // k is the cell's column-order position. k-1 is converted back to a row-major index, so
        // the top cell of a column links to the bottom cell of the previous column.
        const int k = (c % kTiCols) * kTiRows + c / kTiCols;
        prev = k == 0 ? -1 : ((k - 1) % kTiRows) * kTiCols + (k - 1) / kTiRows;
      }
      const bool joined = prev >= 0 && dir[static_cast<size_t>(prev)] == d && grid[static_cast<size_t>(prev)] == grid[static_cast<size_t>(c)];
      if (!joined) ++runs;
    }
    best = std::min(best, runs);
  }
  return best;
}

TiGrid blankGrid() {
  TiGrid g;
  g.fill(kBlank);
  return g;
}

TEST(RunCover, ShapesTakeTheFewestCalls) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;  // row, col from 0
    size_t runs;
  };
  std::vector<std::pair<int, int>> column, row, plus, wrap, corner;
  for (int r = 0; r < 24; ++r) column.push_back({r, 5});
  for (int c = 0; c < 32; ++c) row.push_back({7, c});
  for (int k = -2; k <= 2; ++k) {
    plus.push_back({10, 16 + k});
    if (k != 0) plus.push_back({10 + k, 16});
  }
  wrap = {{3, 30}, {3, 31}, {4, 0}, {4, 1}};           // HCHAR goes on in the next row
  corner = {{22, 9}, {23, 9}, {0, 10}, {1, 10}};       // VCHAR goes on in the next column
  // The plus sign needs 3 runs: one across through the centre, plus one down run for the two cells
  // above it and one for the two below.
  const Case cases[] = {{"a whole column", column, 1}, {"a whole row", row, 1}, {"a plus sign", plus, 3},
                        {"a run over a row end", wrap, 1}, {"a run over a column end", corner, 1}};
  for (const Case& c : cases) {
    TiGrid grid = blankGrid();
    // Code 42 differs from kBlank, so every listed cell is painted.
    for (auto [r, col] : c.cells) grid[static_cast<size_t>(r * kTiCols + col)] = 42;
    const std::vector<CharRun> runs = fewestRuns(grid, kBlank);
    EXPECT_EQ(runs.size(), c.runs) << c.what;
    bool overlap = false;
    EXPECT_EQ(paintRuns(runs, kBlank, overlap), grid) << c.what;
    EXPECT_FALSE(overlap) << c.what;
  }
}

TEST(RunCover, MatchesTryingEveryChoiceOnSmallClusters) {
  // The fixed seed gives the same 60 clusters on every test run.
  std::mt19937 random(7);
  for (int trial = 0; trial < 60; ++trial) {
    TiGrid grid = blankGrid();
    // top ≤ 20 and left ≤ 28 keep the 4 x 4 box inside the 24 x 32 grid.
    const int top = static_cast<int>(random() % 21), left = static_cast<int>(random() % 29);
    for (int n = 0; n < 11; ++n) {
      const int r = top + static_cast<int>(random() % 4), c = left + static_cast<int>(random() % 4);
      // Two codes let neighbouring cells differ so that they cannot join. A repeated position is
      // simply overwritten, so a cluster can hold fewer than 11 cells.
      grid[static_cast<size_t>(r * kTiCols + c)] = static_cast<uint8_t>(40 + random() % 2);
    }
    const std::vector<CharRun> runs = fewestRuns(grid, kBlank);
    bool overlap = false;
    // ASSERT stops the test at the first trial whose runs do not reproduce the grid.
    ASSERT_EQ(paintRuns(runs, kBlank, overlap), grid) << trial;
    EXPECT_FALSE(overlap);
    EXPECT_EQ(runs.size(), bruteForceRuns(grid, kBlank)) << trial;
  }
}

TEST(RunCover, AcrossRunsAndTheMostCommonCode) {
  TiGrid grid;
  grid.fill(128);
  grid[0] = 65;
  // Cell 767 is the last cell: row 24, column 32 in the calls' numbering, which matches the
  // expected runs[1].
  grid[767] = 66;
  // 128 fills all but two cells, so it beats the kBlank starting value.
  EXPECT_EQ(mostCommonCode(grid), 128);
  const std::vector<CharRun> runs = acrossRuns(grid, 128);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], (CharRun{false, 24, 32, 66, 1}));
  bool overlap = false;
  EXPECT_EQ(paintRuns(runs, 128, overlap), grid);
}

}  // namespace
}  // namespace screens
