#!/usr/bin/env python3
"""Fails when the project's own libraries depend on each other in a cycle.

Reads the link graph of a configured build folder from CMake itself (`cmake --graphviz`, leaving
out imported targets and outside libraries), finds the strongly connected groups of targets and
prints every cycle in them, shortest first. Exit status: 0 no cycle, 1 a cycle, 2 the graph
could not be read.

    python3 scripts/check_library_cycles.py build
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

# What cmake --graphviz leaves out: targets of other packages and plain library files, and the
# per-target files it would write besides the whole graph.
GRAPHVIZ_OPTIONS = """\
set(GRAPHVIZ_IMPORTED_TARGETS FALSE)
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
"""

NODE = re.compile(r'^\s*"(?P<id>[^"]+)"\s*\[\s*label\s*=\s*"(?P<label>[^"]*)"')
EDGE = re.compile(r'^\s*"(?P<source>[^"]+)"\s*->\s*"(?P<target>[^"]+)"')
# Cycles listed per group at the most: a dense group has very many.
MOST_CYCLES_SHOWN = 40


def parse_dot(text):
    """The graph of a cmake --graphviz file: {target name: set of target names it links}."""
    labels = {}
    edges = []
    for line in text.splitlines():
        if line.strip().startswith("legendNode"):
            continue
        edge = EDGE.match(line)
        if edge:
            edges.append((edge["source"], edge["target"]))
            continue
        node = NODE.match(line)
        if node:
            labels[node["id"]] = node["label"]
    graph = {label: set() for label in labels.values()}
    for source, target in edges:
        if source in labels and target in labels:
            graph[labels[source]].add(labels[target])
    return graph


def strongly_connected_groups(graph):
    """Tarjan's groups of targets that all reach each other, each sorted; only those in a cycle."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    groups = []
    counter = [0]

    def visit(start):
        # Iterative, so a long chain of libraries cannot exhaust Python's recursion limit.
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1 or node in graph.get(node, ()):
                    groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(groups)


def cycles_in(graph, group, most=MOST_CYCLES_SHOWN):
    """The elementary cycles inside one group, each starting at its smallest name, shortest first."""
    members = set(group)
    linked_from = {member: set() for member in group}
    for member in group:
        for child in graph.get(member, ()):
            if child in members:
                linked_from[child].add(member)
    cycles = []
    steps = 0  # a bound on the work for a dense group; the list is cut at `most` anyway
    for position, start in enumerate(group):
        # Each cycle is found once, from its smallest member, through members greater than it
        # that can still lead back to `start`; breadth first, so the short cycles come first.
        back = {start}
        frontier = [start]
        while frontier:
            node = frontier.pop()
            for parent in linked_from[node]:
                if parent > start and parent not in back:
                    back.add(parent)
                    frontier.append(parent)
        paths = collections.deque([[start]])
        while paths and len(cycles) < most * (position + 1) and steps < 200_000:
            steps += 1
            path = paths.popleft()
            for child in sorted(graph.get(path[-1], ())):
                if child == start:
                    cycles.append(path + [start])
                elif child in back and child != start and child not in path:
                    paths.append(path + [child])
    cycles.sort(key=lambda cycle: (len(cycle), cycle))
    return cycles[:most]


def find_cycles(graph):
    """[(group, cycles)] for every group of targets that depend on each other."""
    return [(group, cycles_in(graph, group)) for group in strongly_connected_groups(graph)]


def read_build_graph(build_dir):
    build_dir = os.path.abspath(build_dir)
    if not os.path.isfile(os.path.join(build_dir, "CMakeCache.txt")):
        raise RuntimeError(f"{build_dir} is not a configured build folder (no CMakeCache.txt)")
    # CMake reads the graph's options from the build folder; the graph goes to a scratch folder.
    with open(os.path.join(build_dir, "CMakeGraphVizOptions.cmake"), "w") as options:
        options.write(GRAPHVIZ_OPTIONS)
    with tempfile.TemporaryDirectory(prefix="tubesort-graph-") as scratch:
        dot = os.path.join(scratch, "targets.dot")
        run = subprocess.run(["cmake", f"--graphviz={dot}", build_dir], cwd=scratch, capture_output=True, text=True)
        if run.returncode != 0 or not os.path.isfile(dot):
            raise RuntimeError("cmake --graphviz failed:\n" + run.stdout + run.stderr)
        with open(dot) as f:
            return parse_dot(f.read())


def report(found, out=sys.stdout):
    for group, cycles in found:
        print(f"library cycle among {len(group)} targets: {', '.join(group)}", file=out)
        for cycle in cycles:
            print("  " + " -> ".join(cycle), file=out)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", help="a configured CMake build folder")
    options = parser.parse_args(argv)
    try:
        graph = read_build_graph(options.build_dir)
    except (OSError, RuntimeError) as error:
        print(f"check_library_cycles: {error}", file=sys.stderr)
        return 2
    found = find_cycles(graph)
    if not found:
        print(f"library cycles: none among {len(graph)} targets")
        return 0
    report(found)
    print(f"library cycles: {len(found)} group(s) of libraries depend on each other; "
          "break each cycle so the layers only depend downwards")
    return 1


if __name__ == "__main__":
    sys.exit(main())
