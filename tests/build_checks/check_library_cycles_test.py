#!/usr/bin/env python3
"""The cycle finder of scripts/check_library_cycles.py on made-up link graphs."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_library_cycles as checker  # noqa: E402


class FindCycles(unittest.TestCase):
    def test_a_layered_graph_has_none(self):
        graph = {"app": {"flow", "board"}, "flow": {"board", "engine"}, "board": {"engine"}, "engine": set()}
        self.assertEqual(checker.find_cycles(graph), [])

    def test_each_group_lists_its_members_and_every_cycle_once_shortest_first(self):
        graph = {
            "app": {"gameplay"},
            "gameplay": {"levels", "ui", "engine"},
            "levels": {"gameplay", "ui"},
            "ui": {"levels", "gameplay"},
            "engine": {"engine"},  # a target that names itself
            "rules": {"format"},
            "format": {"rules"},
        }
        found = checker.find_cycles(graph)
        self.assertEqual([group for group, _ in found], [["engine"], ["format", "rules"], ["gameplay", "levels", "ui"]])
        self.assertEqual(found[0][1], [["engine", "engine"]])
        self.assertEqual(found[1][1], [["format", "rules", "format"]])
        self.assertEqual(found[2][1], [
            ["gameplay", "levels", "gameplay"],
            ["gameplay", "ui", "gameplay"],
            ["levels", "ui", "levels"],
            ["gameplay", "levels", "ui", "gameplay"],
            ["gameplay", "ui", "levels", "gameplay"],
        ])

    def test_a_long_ring_is_one_cycle(self):
        names = [f"lib{i:04d}" for i in range(1500)]  # deeper than Python's recursion limit
        graph = {name: {names[(i + 1) % len(names)]} for i, name in enumerate(names)}
        found = checker.find_cycles(graph)
        self.assertEqual(len(found), 1)
        self.assertEqual(found[0][0], sorted(names))
        self.assertEqual(found[0][1], [names + [names[0]]])

    def test_a_dense_group_shows_a_bounded_list(self):
        names = [f"n{i}" for i in range(9)]
        graph = {a: {b for b in names if b != a} for a in names}
        (group, cycles), = checker.find_cycles(graph)
        self.assertEqual(group, names)
        self.assertEqual(len(cycles), checker.MOST_CYCLES_SHOWN)
        self.assertEqual(cycles[0], ["n0", "n1", "n0"])


class ParseDot(unittest.TestCase):
    DOT = """digraph "TubeSort" {
subgraph clusterLegend {
  legendNode0 [ label = "Executable", shape = egg ];
  legendNode1 [ label = "Static Library", shape = octagon ];
  legendNode0 -> legendNode1 [ style = solid ];
}
    "node0" [ label = "tubesort", shape = egg ];
    "node1" [ label = "game_app", shape = octagon ];
    "node0" -> "node1" [ style = dotted ] // tubesort -> game_app
    "node2" [ label = "ui", shape = octagon ];
    "node1" -> "node2"  // game_app -> ui
    "node3" [ label = "levels", shape = octagon ];
    "node2" -> "node3" [ style = dashed ] // ui -> levels
    "node3" -> "node2"  // levels -> ui
}
"""

    def test_reads_targets_and_links_without_the_legend(self):
        graph = checker.parse_dot(self.DOT)
        self.assertEqual(graph, {"tubesort": {"game_app"}, "game_app": {"ui"}, "ui": {"levels"}, "levels": {"ui"}})
        self.assertEqual(checker.find_cycles(graph), [(["levels", "ui"], [["levels", "ui", "levels"]])])


if __name__ == "__main__":
    unittest.main()
