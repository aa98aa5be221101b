#!/usr/bin/env python3
"""Fails when an #include goes against the layers: engine < sdk < game < app.

- engine/ never includes sdk/, game/ or app/; only engine/render/ (linked into the windowed
  game alone) includes engine/render/, and engine headers outside it expose no library header
  (but for a folder's internal/ headers, which only that folder includes).
- sdk/ never includes game/ or app/.
- sdk/, game/ and app/ reach SDL, OpenGL, Bullet, SQLite and ImGui only through the engine.
- The folders of game/ include each other without a cycle (game/play/<sub> counts as play).

  tools/check_layers.py [ROOT]          check, print what is wrong
  tools/check_layers.py --graph [ROOT]  also print each game folder with the folders it includes
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
OUR_ROOTS = ("engine", "sdk", "game", "app")
# Libraries only the engine may include; glm and nlohmann/json are fine everywhere.
ENGINE_ONLY = [
    (re.compile(r"^SDL2?/|^SDL[_A-Za-z0-9]*\.h$"), "SDL"),
    (re.compile(r"^(GL|GLES[0-9]*|EGL|KHR)/"), "OpenGL"),
    (re.compile(r"^(bt[A-Za-z0-9_]*\.h|BulletCollision/|BulletDynamics/|LinearMath/|bullet/)"), "Bullet"),
    (re.compile(r"^sqlite3(ext)?\.h$"), "SQLite"),
    (re.compile(r"^imgui[A-Za-z0-9_]*\.h$|^imgui/"), "ImGui"),
]


def sources(root):
    for top in OUR_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == '"', m.group(2)


def game_folder(path):
    """game/play/swipe/x.h -> play; game/core/x.h -> core; game/x.h -> None."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "game" else None


def library_of(target):
    for pattern, name in ENGINE_ONLY:
        if pattern.search(target):
            return name
    return None


def faults_of(path, target, quoted):
    layer = path.split("/")[0]
    top = target.split("/")[0] if quoted else None
    in_render = path.startswith("engine/render/")
    if layer == "engine":
        if top in ("sdk", "game", "app"):
            yield f"the engine includes {top}/"
        if target.startswith("engine/render/") and not in_render:
            yield "only engine/render/ may include engine/render/ (it is linked into the windowed game alone)"
        # A folder's internal/ headers are its own bookkeeping: they may name the library.
        internal = "/internal/" in path
        if not in_render and not internal and path.endswith((".h", ".hpp")) and not quoted and library_of(target):
            yield f"an engine header exposes {library_of(target)}; keep it in the .cpp"
    if quoted and "/internal/" in target:
        owner = target.split("/internal/")[0] + "/"
        if not path.startswith(owner):
            yield f"{target} is internal to {owner}"
    elif layer == "sdk":
        if top in ("game", "app"):
            yield f"the sdk includes {top}/"
    elif layer == "game":
        if top == "app":
            yield "the game includes app/"
    if layer in ("sdk", "game", "app") and not quoted and library_of(target):
        yield f"{layer}/ reaches {library_of(target)} directly; go through the engine"


def find_cycle(graph):
    """One cycle as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(argv):
    show_graph = "--graph" in argv
    args = [a for a in argv if a != "--graph"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    graph = {}
    edges = {}  # (from, to) -> first place it happens
    for path in sources(root):
        here = game_folder(path)
        if here:
            graph.setdefault(here, set())
        for number, quoted, target in includes(root, path):
            for fault in faults_of(path, target, quoted):
                faults.append(f"{path}:{number}: #include {target}: {fault}")
            there = game_folder(target) if quoted else None
            if here and there and there != here:
                graph[here].add(there)
                edges.setdefault((here, there), f"{path}:{number}")
    cycle = find_cycle(graph)
    if cycle:
        steps = [f"  {a} -> {b}   ({edges[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        faults.append("game folders include each other in a cycle:\n" + "\n".join(steps))
    if show_graph:
        for folder in sorted(graph):
            print(f"game/{folder}: {', '.join(sorted(graph[folder])) or '-'}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
