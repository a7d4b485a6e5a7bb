#include "screens/runcover.h"

#include <algorithm>
#include <climits>
#include <queue>

namespace screens {
namespace {

// Dinic's maximum flow on a small graph with unit and infinite capacities.
class FlowGraph {
 public:
  explicit FlowGraph(int nodes) : adjacent_(static_cast<size_t>(nodes)) {}

  void addEdge(int from, int to, int capacity) {
    adjacent_[static_cast<size_t>(from)].push_back(static_cast<int>(edges_.size()));
    edges_.push_back({to, capacity});
    adjacent_[static_cast<size_t>(to)].push_back(static_cast<int>(edges_.size()));
    edges_.push_back({from, 0});
  }

  void maxFlow(int source, int sink) {
    while (levelGraph(source, sink)) {
      next_.assign(adjacent_.size(), 0);
      while (push(source, sink, INT_MAX) > 0) {
      }
    }
  }

  // After maxFlow: the nodes still reachable from the source in the residual graph.
  std::vector<bool> sourceSide(int source) const {
    std::vector<bool> seen(adjacent_.size(), false);
    std::vector<int> stack{source};
    seen[static_cast<size_t>(source)] = true;
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      for (int e : adjacent_[static_cast<size_t>(v)]) {
        const Edge& edge = edges_[static_cast<size_t>(e)];
        if (edge.capacity > 0 && !seen[static_cast<size_t>(edge.to)]) {
          seen[static_cast<size_t>(edge.to)] = true;
          stack.push_back(edge.to);
        }
      }
    }
    return seen;
  }

 private:
  struct Edge {
    int to;
    int capacity;
  };

  bool levelGraph(int source, int sink) {
    level_.assign(adjacent_.size(), -1);
    std::queue<int> queue;
    level_[static_cast<size_t>(source)] = 0;
    queue.push(source);
    while (!queue.empty()) {
      const int v = queue.front();
      queue.pop();
      for (int e : adjacent_[static_cast<size_t>(v)]) {
        const Edge& edge = edges_[static_cast<size_t>(e)];
        if (edge.capacity > 0 && level_[static_cast<size_t>(edge.to)] < 0) {
          level_[static_cast<size_t>(edge.to)] = level_[static_cast<size_t>(v)] + 1;
          queue.push(edge.to);
        }
      }
    }
    return level_[static_cast<size_t>(sink)] >= 0;
  }

  int push(int v, int sink, int limit) {
    if (v == sink) return limit;
    auto& i = next_[static_cast<size_t>(v)];
    for (; i < adjacent_[static_cast<size_t>(v)].size(); ++i) {
      const int e = adjacent_[static_cast<size_t>(v)][i];
      Edge& edge = edges_[static_cast<size_t>(e)];
      if (edge.capacity <= 0 || level_[static_cast<size_t>(edge.to)] != level_[static_cast<size_t>(v)] + 1) continue;
      const int pushed = push(edge.to, sink, std::min(limit, edge.capacity));
      if (pushed > 0) {
        edge.capacity -= pushed;
        edges_[static_cast<size_t>(e ^ 1)].capacity += pushed;
        return pushed;
      }
    }
    return 0;
  }

  std::vector<std::vector<int>> adjacent_;
  std::vector<Edge> edges_;
  std::vector<int> level_;
  std::vector<size_t> next_;
};

int indexOf(int row, int col) { return row * kTiCols + col; }

// Runs of consecutive cells that `member` accepts, in the order the call
// continues: across row by row, or down column by column.
std::vector<CharRun> chains(const TiGrid& grid, bool down, const std::vector<bool>& member) {
  std::vector<CharRun> runs;
  for (int k = 0; k < kTiCells; ++k) {
    const int row = down ? k % kTiRows : k / kTiCols;
    const int col = down ? k / kTiRows : k % kTiCols;
    const int cell = indexOf(row, col);
    if (!member[static_cast<size_t>(cell)]) continue;
    const int code = grid[static_cast<size_t>(cell)];
    CharRun* last = runs.empty() ? nullptr : &runs.back();
    if (last && last->code == code && last->down == down) {
      // Joined when this cell comes right after the run's end in call order.
      const int lastK = down ? (last->col - 1) * kTiRows + (last->row - 1) + last->count - 1
                             : (last->row - 1) * kTiCols + (last->col - 1) + last->count - 1;
      if (lastK == k - 1) {
        ++last->count;
        continue;
      }
    }
    runs.push_back(CharRun{down, row + 1, col + 1, code, 1});
  }
  return runs;
}

}  // namespace

std::vector<CharRun> fewestRuns(const TiGrid& grid, int base) {
  // Node per cell; source side = across, sink side = down.
  const int source = kTiCells;
  const int sink = kTiCells + 1;
  FlowGraph graph(kTiCells + 2);
  const auto paint = [&](int cell) { return grid[static_cast<size_t>(cell)] != base; };
  for (int k = 0; k + 1 < kTiCells; ++k) {
    // Neighbours across: a join is lost unless both go across.
    const int a = k;
    const int b = k + 1;
    if (paint(a) && paint(b) && grid[static_cast<size_t>(a)] == grid[static_cast<size_t>(b)]) {
      graph.addEdge(source, a, 1);  // a goes down
      graph.addEdge(a, b, 1);       // a across, b down
    }
    // Neighbours down (k-th and k+1-th cell in column order): lost unless both go down.
    const int c = indexOf(k % kTiRows, k / kTiRows);
    const int d = indexOf((k + 1) % kTiRows, (k + 1) / kTiRows);
    if (paint(c) && paint(d) && grid[static_cast<size_t>(c)] == grid[static_cast<size_t>(d)]) {
      graph.addEdge(d, sink, 1);  // d goes across
      graph.addEdge(c, d, 1);     // c across, d down
    }
  }
  graph.maxFlow(source, sink);
  const std::vector<bool> across = graph.sourceSide(source);
  std::vector<bool> acrossCells(kTiCells), downCells(kTiCells);
  for (int cell = 0; cell < kTiCells; ++cell) {
    if (!paint(cell)) continue;
    (across[static_cast<size_t>(cell)] ? acrossCells : downCells)[static_cast<size_t>(cell)] = true;
  }
  std::vector<CharRun> runs = chains(grid, false, acrossCells);
  std::vector<CharRun> downRuns = chains(grid, true, downCells);
  runs.insert(runs.end(), downRuns.begin(), downRuns.end());
  // A single cell is the same call either way; HCHAR reads more naturally.
  for (CharRun& run : runs)
    if (run.count == 1) run.down = false;
  std::stable_sort(runs.begin(), runs.end(), [](const CharRun& x, const CharRun& y) {
    return indexOf(x.row - 1, x.col - 1) < indexOf(y.row - 1, y.col - 1);
  });
  return runs;
}

std::vector<CharRun> acrossRuns(const TiGrid& grid, int base) {
  std::vector<bool> member(kTiCells);
  for (int cell = 0; cell < kTiCells; ++cell) member[static_cast<size_t>(cell)] = grid[static_cast<size_t>(cell)] != base;
  return chains(grid, false, member);
}

int mostCommonCode(const TiGrid& grid) {
  std::array<int, 256> counts{};
  for (uint8_t code : grid) ++counts[code];
  int best = kBlank;
  for (int code = 0; code < 256; ++code)
    if (counts[static_cast<size_t>(code)] > counts[static_cast<size_t>(best)]) best = code;
  return best;
}

}  // namespace screens
