#!/usr/bin/env python3
"""Writes the level template lists of assets/levels/.

The JSON files it writes are what the game loads; this script is only the designer's shortcut
for laying out many levels with consistent geometry. Edit it and run it again, or edit the
JSON by hand: the game checks the files either way.

    python3 tools/level_gen.py            # rewrite assets/levels/*.json
    python3 tools/level_gen.py --check    # fail if the files differ from what it would write
"""
import argparse
import json
import math
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "levels"

# Shared geometry (game/content/level_layout.h).
CAN_D = 0.24
CAN_H = 0.30
STEP = CAN_D + 0.01          # neighbouring cans stand 1 cm apart
TABLE_TOP = 1.0
HALF_WIDTH = 1.5
NEAR_Z, FAR_Z, TOP = -1.0, 2.0, 3.6
BOARD = (0.6, 0.6, 0.05)
CARD = (0.6, 0.8, 0.05)
PARACHUTE = (0.45, 0.55, 0.45)
BOSS = (0.7, 1.1, 0.5)
TOL = 0.01

STYLES = {
    "factory": {"stand": "#7f8c8d", "shelf": "#5d6d7e", "crate": "#b9770e", "barrel": "#c0392b",
                "plank": "#a04000", "scenery": "Factory", "particles": "Rain"},
    "shipyard": {"stand": "#a0522d", "shelf": "#6e4b2a", "crate": "#2e86c1", "barrel": "#e67e22",
                 "plank": "#8d6e63", "scenery": "Shipyard", "particles": "Rain"},
    "train": {"stand": "#5d4037", "shelf": "#4e342e", "crate": "#7d3c98", "barrel": "#566573",
              "plank": "#6e2c00", "scenery": "Train", "particles": "Leaf"},
    "beach": {"stand": "#e6c88f", "shelf": "#c8a165", "crate": "#48c9b0", "barrel": "#f4d03f",
              "plank": "#dc7633", "scenery": "Shipyard", "particles": "Leaf"},
}
SCENERIES = ["Factory", "Shipyard", "Train"]
SCENERY_STYLE = {"Factory": "factory", "Shipyard": "shipyard", "Train": "train"}


def r3(v):
    v = round(v, 3)
    return 0.0 if v == 0 else v


def vec(x, y, z):
    return [r3(x), r3(y), r3(z)]


class Level:
    def __init__(self, name, style, scenery=None, note=""):
        self.name = name
        self.style = STYLES[style]
        self.scenery = scenery or self.style["scenery"]
        self.particles = self.style["particles"]
        self.wind = [0.0, 0.0, 0.0]
        self.note = note
        self.items = []
        self.extra_balls = 0   # on top of the fair estimate, for things it does not see

    # --- stands -------------------------------------------------------------------------------
    def stand(self, x, z, top, width, depth, height=None, mover=None, color=None, name=None):
        height = top if height is None else height
        item = {"kind": "stand", "position": vec(x, top - height / 2, z),
                "size": vec(width, height, depth), "color": color or self.style["stand"]}
        if name:
            item["name"] = name
        if mover:
            item.update(mover)
        self.items.append(item)
        return top

    def table(self, x=0.0, z=0.3, top=TABLE_TOP, width=2.4, depth=0.8):
        return self.stand(x, z, top, width, depth)

    def pedestal(self, x, z, top, width=0.4, depth=0.4):
        return self.stand(x, z, top, width, depth, color=self.style["shelf"])

    def shelf(self, x, z, top, width, depth=0.5, mover=None):
        return self.stand(x, z, top, width, depth, height=0.1, mover=mover,
                          color=self.style["shelf"])

    # --- cans ---------------------------------------------------------------------------------
    def can(self, x, z, bottom, kind="can", **extra):
        item = {"kind": kind, "position": vec(x, bottom + CAN_H / 2, z)}
        item.update(extra)
        self.items.append(item)

    def pyramid(self, cx, cz, base, rows, special=None):
        special = special or {}
        for r in range(rows):
            count = rows - r
            for i in range(count):
                x = cx + (i - (count - 1) / 2) * STEP
                self.can(x, cz, base + r * CAN_H, special.get((r, i), "can"))
        return base + rows * CAN_H

    def wall(self, cx, cz, base, cols, rows, special=None):
        special = special or {}
        for r in range(rows):
            for i in range(cols):
                x = cx + (i - (cols - 1) / 2) * STEP
                self.can(x, cz, base + r * CAN_H, special.get((r, i), "can"))

    def tower(self, cx, cz, base, height, special=None):
        special = special or {}
        for r in range(height):
            self.can(cx, cz, base + r * CAN_H, special.get(r, "can"))
        return base + height * CAN_H

    def bridge(self, cx, cz, base, top_rows=2, special=None):
        """Two short towers, a loose plank across them and a small pyramid on the plank."""
        self.tower(cx - 0.35, cz, base, 2)
        self.tower(cx + 0.35, cz, base, 2)
        plank_bottom = base + 2 * CAN_H
        self.items.append({"kind": "prop", "position": vec(cx, plank_bottom + 0.03, cz),
                           "size": vec(1.0, 0.06, 0.3), "dynamic": True, "mass": 0.4,
                           "color": self.style["plank"]})
        self.pyramid(cx, cz, plank_bottom + 0.06, top_rows, special)

    # --- other targets ------------------------------------------------------------------------
    def cardboard(self, x, z, base, card_no):
        self.items.append({"kind": "cardboard", "position": vec(x, base + CARD[1] / 2, z),
                           "CardBoard": {"cardNo": card_no}})

    def board(self, x, y, z, mover=None):
        item = {"kind": "targetBoard", "position": vec(x, y, z)}
        if mover:
            item.update(mover)
        self.items.append(item)

    def parachute(self, x, y, z, mover=None):
        item = {"kind": "parachute", "position": vec(x, y, z)}
        if mover:
            item.update(mover)
        self.items.append(item)

    def spawner(self, targets, fall_speed=0.25, y=3.2, z=1.2):
        self.items.append({
            "kind": "parachuteSpawner", "name": "parachute drop", "position": vec(0, y, z),
            "targets": targets,
            "ParachuteSpawner": {
                "spawnPosition": [vec(-0.9, y, z), vec(0.0, y, z + 0.2), vec(0.9, y, z)],
                "parachutes": [{"GravityCustom": {"speed": fall_speed, "check": False}}],
                "numberOfTotalParachuteToBeSpawn": 100}})

    def boss(self, x, z, base, health):
        self.items.append({"kind": "boss", "name": "boss", "position": vec(x, base + BOSS[1] / 2, z),
                           "BossLevelScript": {"ballHealth": health, "ballmass": 1}})

    # --- props --------------------------------------------------------------------------------
    def crate(self, x, z, width, height, depth, base=0.0, component=None):
        item = {"kind": "prop", "position": vec(x, base + height / 2, z),
                "size": vec(width, height, depth), "color": self.style["crate"]}
        if component:
            item.update(component)
        self.items.append(item)

    def barrel(self, x, z, radius=0.2, height=0.6, base=0.0):
        self.items.append({"kind": "prop", "shape": "cylinder",
                           "position": vec(x, base + height / 2, z),
                           "size": vec(2 * radius, height, 2 * radius),
                           "color": self.style["barrel"]})

    def loose_ball(self, x, z, radius=0.15, base=0.0):
        self.items.append({"kind": "prop", "shape": "sphere", "dynamic": True, "mass": 0.3,
                           "position": vec(x, base + radius, z),
                           "size": vec(2 * radius, 2 * radius, 2 * radius),
                           "color": self.style["barrel"]})

    def free(self, x, z, half, height=TOP):
        """Nothing below `height` stands within `half` (plus a margin) of (x, z) in plan view."""
        for it in self.items:
            if it["kind"] == "parachuteSpawner":
                continue
            lo, hi = bounds(it)
            if lo[1] >= height:
                continue
            if lo[0] < x + half + 0.05 and x - half - 0.05 < hi[0] and \
                    lo[2] < z + half + 0.05 and z - half - 0.05 < hi[2]:
                return False
        return True

    def decorate(self, rng):
        """Scenery at the sides, on the floor, out of the way of throws."""
        spots = [(side * 1.2, z) for z in (1.65, -0.6) for side in (-1, 1)]
        rng.shuffle(spots)
        barrel = rng.random() < 0.5
        for x, z in spots:
            if not self.free(x, z, 0.25, height=0.7):
                continue
            if barrel:
                self.barrel(x, z, radius=0.2, height=0.6)
            else:
                self.crate(x, z, 0.5, 0.5, 0.5)
            return

    # --- output -------------------------------------------------------------------------------
    def to_json(self):
        targets = sum(targets_of(it) for it in self.items)
        balls = estimate_balls(self.items) + self.extra_balls
        out = {"name": self.name}
        if self.note:
            out["note"] = self.note
        config = {"cannum": targets, "numOfBalls": max(4, balls)}
        if any(self.wind):
            config["windforce"] = [r3(w) for w in self.wind]
        config["environment"] = self.scenery
        config["particles"] = self.particles
        out["LevelConfig"] = config
        out["items"] = self.items
        return out


# --- the fair-ball estimate, as the game checks it (game/content/level_geometry.cpp) -----------
def size_of(it):
    if "size" in it:
        return it["size"]
    return {"can": [CAN_D, CAN_H, CAN_D], "redCan": [CAN_D, CAN_H, CAN_D],
            "greenCan": [CAN_D, CAN_H, CAN_D], "dangerCan": [CAN_D, CAN_H, CAN_D],
            "cardboard": list(CARD), "targetBoard": list(BOARD), "parachute": list(PARACHUTE),
            "boss": list(BOSS)}.get(it["kind"], [0, 0, 0])


def bounds(it):
    p, s = it["position"], size_of(it)
    return [p[i] - s[i] / 2 for i in range(3)], [p[i] + s[i] / 2 for i in range(3)]


def targets_of(it):
    kind = it["kind"]
    if kind in ("can", "redCan", "greenCan", "targetBoard", "parachute", "boss"):
        return 1
    if kind == "cardboard":
        return it["CardBoard"]["cardNo"]
    if kind == "parachuteSpawner":
        return it["targets"]
    return 0


MOVERS = ("Float", "Moveing", "RotateAroundCustom", "RotScript", "Rotator",
          "AutoMoveAndRotateAround", "GravityCustom")


def has_mover(it):
    return any(k in it for k in MOVERS)


def can_carry(it):
    return it["kind"] in ("stand", "prop", "can", "redCan", "greenCan", "dangerCan")


def overlaps_in_plan(a, b, margin):
    return (a[0][0] < b[1][0] - margin and b[0][0] < a[1][0] - margin and
            a[0][2] < b[1][2] - margin and b[0][2] < a[1][2] - margin)


def carriers_of(items):
    bs = [bounds(it) for it in items]
    out = []
    for i, b in enumerate(bs):
        out.append([j for j, o in enumerate(bs) if j != i and can_carry(items[j]) and
                    abs(o[1][1] - b[0][1]) <= TOL and overlaps_in_plan(b, o, TOL)])
    return out


def estimate_balls(items):
    carriers = carriers_of(items)
    bs = [bounds(it) for it in items]

    def cluster_can(it):
        return (it["kind"] == "can" and it.get("tag", "tincan") == "tincan") or \
            it["kind"] in ("redCan", "greenCan")

    def moves(i, depth=0):
        return has_mover(items[i]) or (depth < 32 and any(moves(c, depth + 1) for c in carriers[i]))

    parent = list(range(len(items)))

    def root(i):
        while parent[i] != i:
            i = parent[i]
        return i

    touch, boss, danger, moving = 0, 0, False, False
    for i, it in enumerate(items):
        kind = it["kind"]
        danger = danger or kind == "dangerCan"
        if targets_of(it) > 0 and moves(i):
            moving = True
        if (kind == "can" and it.get("tag") == "spawnCan") or \
                kind in ("cardboard", "targetBoard", "parachute"):
            touch += 1
        if kind == "parachuteSpawner":
            touch += it["targets"]
        if kind == "boss":
            boss += it["BossLevelScript"]["ballHealth"]
        if not cluster_can(it):
            continue
        for c in carriers[i]:
            if cluster_can(items[c]):
                parent[root(i)] = root(c)
        for j in range(i):
            if cluster_can(items[j]) and abs(bs[i][0][1] - bs[j][0][1]) <= TOL and \
                    overlaps_in_plan(bs[i], bs[j], -0.05):
                parent[root(i)] = root(j)
    sizes = {}
    for i, it in enumerate(items):
        if cluster_can(it):
            sizes[root(i)] = sizes.get(root(i), 0) + 1
    stacks = sum((n + 2) // 3 for n in sizes.values())
    return stacks + touch + boss + 1 + (1 if danger else 0) + (1 if moving else 0)


# --- movers -----------------------------------------------------------------------------------
def moveing(width, speed):
    return {"Moveing": {"Width": width, "Speed": speed}}


def floating(height, speed):
    return {"Float": {"Height": height, "Speed": speed}}


def turntable(speed):
    return {"Rotator": {"curve": [[0, 1], [4, 1]], "speed": speed}}


def orbit(target):
    return {"RotateAroundCustom": {"target": target}}


def turn_away(to):
    return {"RotScript": {"_to": to, "ok": True}}


def wheel(axis):
    return {"AutoMoveAndRotateAround": {"axis": axis,
                                        "rotateDegreesPerSecond": {"value": [0, 0, 1]}}}


def drift(speed):
    return {"GravityCustom": {"speed": speed, "check": True}}


# --- layouts ----------------------------------------------------------------------------------
# Each builds a whole level on `lv`; `d` (0 to 1) is how far into its list the level is.
def specials_for(rng, d, rows_or_cols, rows, kinds):
    """Where red and green cans go in a stack of that shape, more of them later in a list."""
    out = {}
    if "red" in kinds and d > 0.2 and rng.random() < 0.35 + 0.4 * d:
        out[(0, rng.randrange(rows_or_cols))] = "redCan"
    if "green" in kinds and d > 0.3 and rng.random() < 0.3 + 0.3 * d and rows > 1:
        out[(rows - 1, 0)] = "greenCan"
    return out


def layout_pyramid(lv, rng, d, kinds, size=None):
    rows = int(size) if size else 2 + min(3, int(d * 4 + rng.random()))
    lv.table()
    lv.pyramid(rng.choice([-0.2, 0.0, 0.2]) if rows < 5 else 0.0, 0.3, TABLE_TOP, rows,
               specials_for(rng, d, rows, rows, kinds))


def layout_twin(lv, rng, d, kinds):
    rows = 2 + (1 if d > 0.3 else 0)
    lv.table()
    lv.pyramid(-0.6, 0.3, TABLE_TOP, rows, specials_for(rng, d, rows, rows, kinds))
    lv.pyramid(0.6, 0.3, TABLE_TOP, rows, specials_for(rng, d, rows, rows, kinds))


def layout_wall(lv, rng, d, kinds, size=None):
    if size:
        cols, rows = (int(n) for n in size.split("x"))
    else:
        cols = 3 + min(2, int(d * 3))
        rows = 2 + min(2, int(d * 3 + rng.random() * 0.5))
    lv.table()
    lv.wall(rng.choice([-0.15, 0.0, 0.15]), 0.3, TABLE_TOP, cols, rows,
            specials_for(rng, d, cols, rows, kinds))


def layout_towers(lv, rng, d, kinds):
    lv.table(width=1.6)
    rows = 2 + (1 if d > 0.5 else 0)
    lv.pyramid(0.0, 0.3, TABLE_TOP, rows, specials_for(rng, d, rows, rows, kinds))
    for side in (-1, 1):
        top = lv.pedestal(side * 1.15, 0.4, rng.choice([0.8, 1.2]))
        lv.tower(side * 1.15, 0.4, top, 2 + (1 if d > 0.4 else 0))


def layout_tiers(lv, rng, d, kinds):
    lv.table(z=0.0, width=2.2, depth=0.6, top=0.9)
    back_top = lv.stand(0.0, 1.2, 1.6, 2.4, 0.5, color=lv.style["shelf"])
    front_rows = 2 + (1 if d > 0.4 else 0)
    lv.pyramid(-0.55, 0.0, 0.9, front_rows, specials_for(rng, d, front_rows, front_rows, kinds))
    lv.pyramid(0.7, 1.2, back_top, 2, specials_for(rng, d, 2, 2, kinds))
    lv.tower(-0.9, 1.2, back_top, 2 if d < 0.5 else 3)


def layout_bridge(lv, rng, d, kinds):
    lv.table()
    lv.bridge(-0.45, 0.3, TABLE_TOP, 2, specials_for(rng, d, 2, 2, kinds))
    lv.pyramid(0.75, 0.3, TABLE_TOP, 2 + (1 if d > 0.5 else 0))


def layout_slider(lv, rng, d, kinds):
    lv.table(z=0.0, width=2.2, depth=0.6, top=0.9)
    lv.pyramid(0.0, 0.0, 0.9, 2, specials_for(rng, d, 2, 2, kinds))
    width = rng.choice([0.8, 1.0])
    speed = 1.2 + d
    top = lv.shelf(0.0, 0.9, 2.0, 0.9, mover=moveing(width, round(speed, 2)))
    lv.pyramid(0.0, 0.9, top, 2)


def layout_floaters(lv, rng, d, kinds):
    lv.table(z=0.0, width=1.0, depth=0.6, top=0.9)
    lv.pyramid(0.0, 0.0, 0.9, 2, specials_for(rng, d, 2, 2, kinds))
    for side in (-1, 1):
        top = lv.shelf(side * 0.95, 0.9, 1.7 + (0.2 if side > 0 else 0), 0.6,
                       mover=floating(0.3, 2 + int(d * 2)))
        lv.pyramid(side * 0.95, 0.9, top, 2)


def layout_turntable(lv, rng, d, kinds):
    lv.stand(0.0, 0.6, 1.1, 1.0, 1.0, mover=turntable(round(0.4 + 0.4 * d, 2)),
             color=lv.style["shelf"], name="turntable")
    lv.pyramid(0.0, 0.6, 1.1, 2, specials_for(rng, d, 2, 2, kinds))
    lv.tower(0.0, 0.6 + 0.3, 1.1, 2)
    lv.tower(0.0, 0.6 - 0.3, 1.1, 1 + (1 if d > 0.5 else 0))


def layout_boards(lv, rng, d, kinds):
    lv.table(z=0.0, width=1.8, depth=0.6, top=0.9)
    lv.pyramid(0.0, 0.0, 0.9, 2 + (1 if d > 0.5 else 0), specials_for(rng, d, 3, 3, kinds))
    # The top board moves more ways the further into the list; the side boards are plainer.
    top_moves = [None, moveing(1.0, 1.5), turn_away([0, 80, 0]), wheel([0.0, 2.8, 1.0])]
    mover = top_moves[min(len(top_moves) - 1, int(d * len(top_moves)))]
    if mover and "AutoMoveAndRotateAround" in mover:
        lv.board(0.0, 3.15, 1.0, mover)
    else:
        lv.board(0.0, 2.9, 1.0, mover)
    if d > 0.35:
        lv.board(-1.15, 2.2, 1.3)
    if d > 0.7:
        lv.board(1.15, 1.9, 1.0, orbit([0.9, 1.9, 1.0]))


def layout_parachutes(lv, rng, d, kinds):
    lv.table()
    lv.pyramid(rng.choice([-0.5, 0.5]), 0.3, TABLE_TOP, 2 + (1 if d > 0.4 else 0),
               specials_for(rng, d, 3, 3, kinds))
    count = 2 + (1 if d > 0.5 else 0)
    for k in range(count):
        x = -0.9 + k * 0.9
        if d > 0.45 and k % 2 == 1:
            lv.parachute(x, 3.0, 1.4, drift(0.05))
        else:
            lv.parachute(x, 2.7 + 0.2 * (k % 2), 1.4, floating(0.4, 2))


def layout_drop(lv, rng, d, kinds):
    lv.table(z=0.0, width=2.0, depth=0.6, top=0.9)
    lv.pyramid(0.0, 0.0, 0.9, 2 + (1 if d > 0.5 else 0), specials_for(rng, d, 3, 3, kinds))
    lv.spawner(3 + int(d * 3), fall_speed=round(0.2 + 0.15 * d, 2))


def layout_shields(lv, rng, d, kinds):
    lv.table(z=0.3, width=2.4, depth=0.8)
    lv.pyramid(-0.6, 0.5, TABLE_TOP, 2, specials_for(rng, d, 2, 2, kinds))
    lv.pyramid(0.6, 0.5, TABLE_TOP, 2)
    lv.cardboard(-0.6, 0.05, TABLE_TOP, 1 + (1 if d > 0.5 else 0))
    lv.cardboard(0.6, 0.05, TABLE_TOP, 1 + (1 if d > 0.7 else 0))


def layout_boss(lv, rng, d, kinds):
    lv.table(width=1.6)
    lv.boss(0.0, 0.3, TABLE_TOP, 3 + int(d * 6))
    lv.crate(-1.2, 1.4, 0.5, 0.8, 0.5)
    lv.crate(1.2, 1.4, 0.5, 0.5, 0.5)
    lv.extra_balls += 1  # the boss's last hit races the out-of-balls timer


def row(lv, cx, cz, base, count, special=None):
    special = special or {}
    for i in range(count):
        lv.can(cx + (i - (count - 1) / 2) * STEP, cz, base, special.get(i, "can"))


def layout_conveyor(lv, rng, d, kinds):
    """Factory: two belts sliding past each other above a fixed stack."""
    lv.table(z=0.0, width=2.2, depth=0.6, top=0.9)
    lv.pyramid(rng.choice([-0.5, 0.5]), 0.0, 0.9, 2 + (1 if d > 0.5 else 0),
               specials_for(rng, d, 3, 3, kinds))
    speed = round(0.8 + 0.6 * d, 2)
    top = lv.shelf(0.0, 0.9, 1.6, 1.2, depth=0.4, mover=moveing(0.9, speed))
    row(lv, 0.0, 0.9, top, 3 + (1 if d > 0.4 else 0))
    if d > 0.3:
        top = lv.shelf(0.0, 1.6, 2.2, 1.2, depth=0.4, mover=moveing(0.8, round(speed + 0.3, 2)))
        row(lv, 0.0, 1.6, top, 3)


def layout_press(lv, rng, d, kinds):
    """Factory: a platform that rises and sinks like a press, between two fixed towers."""
    top = lv.shelf(0.0, 0.6, 1.4, 1.0, depth=0.5, mover=floating(0.3, 2 + int(d * 2)))
    lv.wall(0.0, 0.6, top, 3, 2 + (1 if d > 0.6 else 0), specials_for(rng, d, 3, 2, kinds))
    for side in (-1, 1):
        top = lv.pedestal(side * 1.1, 0.3, 1.0)
        lv.tower(side * 1.1, 0.3, top, 2 + (1 if d > 0.5 else 0))


def layout_containers(lv, rng, d, kinds):
    """Shipyard: cans on stacked shipping crates of three heights."""
    colors = ["#2e86c1", "#e67e22", "#27ae60", "#c0392b"]
    rng.shuffle(colors)

    def crate(x, z, w, h, dep, base, color):
        lv.items.append({"kind": "prop", "position": vec(x, base + h / 2, z),
                         "size": vec(w, h, dep), "color": color})
        return base + h

    top = crate(-0.8, 0.5, 0.7, 0.7, 0.6, 0.0, colors[0])
    top = crate(-0.8, 0.5, 0.6, 0.5, 0.5, top, colors[1])
    lv.pyramid(-0.8, 0.5, top, 2, specials_for(rng, d, 2, 2, kinds))
    top = crate(0.0, 0.2, 0.8, 1.0, 0.6, 0.0, colors[2])
    lv.wall(0.0, 0.2, top, 3, 2 + (1 if d > 0.5 else 0), specials_for(rng, d, 3, 2, kinds))
    top = crate(0.85, 0.8, 0.6, 1.4, 0.6, 0.0, colors[3])
    lv.tower(0.85, 0.8, top, 2 + (1 if d > 0.3 else 0))


def layout_dock(lv, rng, d, kinds):
    """Shipyard: a pier of crates with gull-like parachutes drifting over the water."""
    lv.table(z=0.2, width=2.0, depth=0.6)
    lv.wall(-0.45, 0.2, TABLE_TOP, 3, 2, specials_for(rng, d, 3, 2, kinds))
    lv.crate(0.6, 0.2, 0.5, 0.3, 0.5, base=TABLE_TOP)
    lv.pyramid(0.6, 0.2, TABLE_TOP + 0.3, 2)
    for k, x in enumerate((-0.9, 0.0, 0.9)[: 2 + (1 if d > 0.5 else 0)]):
        lv.parachute(x, 2.8 + 0.2 * (k % 2), 1.5, drift(0.04) if k % 2 else floating(0.3, 2))
    # A bottle on the pier: breaking it costs a ball.
    lv.items.append({"kind": "prop", "name": "bottle", "shape": "cylinder",
                     "position": vec(0.15, TABLE_TOP + 0.15, 0.2), "size": vec(0.1, 0.3, 0.1),
                     "color": "#58d68d", "CreateOnDestroy": {"requiredForce": 6}})
    lv.extra_balls += 1


def layout_wagons(lv, rng, d, kinds):
    """Train: two wagons rolling to and fro, one behind the other."""
    top = lv.stand(0.0, 0.0, 0.8, 1.3, 0.5, mover=moveing(0.6, round(0.8 + 0.6 * d, 2)),
                   color=lv.style["stand"], name="front wagon")
    row(lv, 0.0, 0.0, top, 3 + (1 if d > 0.3 else 0), {1: "redCan"} if d > 0.5 else None)
    top = lv.stand(0.0, 1.2, 1.3, 1.3, 0.5, mover=moveing(0.6, round(1.0 + 0.5 * d, 2)),
                   color=lv.style["shelf"], name="back wagon")
    lv.pyramid(0.0, 1.2, top, 2 + (1 if d > 0.4 else 0), specials_for(rng, d, 3, 3, kinds))


def layout_luggage(lv, rng, d, kinds):
    """Train: a luggage rack on two posts above a seat table, suitcases between the cans."""
    lv.table(z=0.0, width=1.8, depth=0.6, top=0.9)
    lv.pyramid(0.0, 0.0, 0.9, 2 + (1 if d > 0.4 else 0), specials_for(rng, d, 3, 3, kinds))
    for side in (-1, 1):
        lv.stand(side * 1.0, 1.0, 1.8, 0.2, 0.4, color=lv.style["shelf"])
    rack = lv.stand(0.0, 1.0, 1.9, 2.2, 0.4, height=0.1, color=lv.style["shelf"])
    for x in (-0.85, 0.85):
        lv.items.append({"kind": "prop", "position": vec(x, rack + 0.15, 1.0),
                         "size": vec(0.4, 0.3, 0.3), "color": lv.style["crate"]})
    lv.pyramid(0.0, 1.0, rack, 2)
    # The call button on the seat table lights up when hit.
    lv.items.append({"kind": "prop", "name": "call button", "position": vec(0.7, 0.95, 0.0),
                     "size": vec(0.15, 0.1, 0.15), "color": "#e74c3c", "ButtonHandler": {}})
    if d > 0.5:
        lv.can(-0.45, 1.0, rack)
        lv.can(0.45, 1.0, rack)


def layout_sandcastle(lv, rng, d, kinds):
    """Beach: three steps of a sandcastle, higher and further back."""
    lv.stand(-0.85, 0.4, 0.8, 0.6, 0.6)
    lv.pyramid(-0.85, 0.4, 0.8, 2, specials_for(rng, d, 2, 2, kinds))
    lv.stand(0.0, 0.7, 1.2, 0.8, 0.6)
    lv.pyramid(0.0, 0.7, 1.2, 2 + (1 if d > 0.4 else 0), specials_for(rng, d, 3, 3, kinds))
    lv.stand(0.85, 1.0, 1.6, 0.6, 0.6)
    lv.tower(0.85, 1.0, 1.6, 2 + (1 if d > 0.6 else 0))


def layout_beachballs(lv, rng, d, kinds):
    """Beach: two stacks with loose beach balls that roll away when hit."""
    lv.table()
    rows = 2 + (1 if d > 0.3 else 0)
    lv.pyramid(-0.7, 0.3, TABLE_TOP, rows, specials_for(rng, d, rows, rows, kinds))
    lv.pyramid(0.7, 0.3, TABLE_TOP, rows, specials_for(rng, d, rows, rows, kinds))
    lv.loose_ball(0.0, 0.3, base=TABLE_TOP)
    lv.loose_ball(0.0, -0.6)


def layout_lifeguard(lv, rng, d, kinds):
    """Beach: cans up on the lifeguard tower, a stack below, parachutes beside it."""
    lv.table(z=0.0, width=1.2, depth=0.6, top=0.9)
    lv.pyramid(0.0, 0.0, 0.9, 2, specials_for(rng, d, 2, 2, kinds))
    top = lv.stand(0.0, 1.4, 2.0, 0.6, 0.6, color=lv.style["shelf"], name="lifeguard tower")
    lv.pyramid(0.0, 1.4, top, 2)
    for side in (-1, 1)[: 1 + (1 if d > 0.3 else 0)]:
        lv.parachute(side * 0.95, 2.6, 1.2, floating(0.4, 2))


def layout_finale(lv, rng, d, kinds):
    """A bit of everything: a shielded stack, a moving belt and a board up high."""
    lv.table(z=0.0, width=2.2, depth=0.6, top=0.9)
    lv.pyramid(-0.5, 0.0, 0.9, 3, {(0, 1): "redCan", (2, 0): "greenCan"})
    lv.cardboard(0.6, -0.2, 0.9, 2)
    lv.tower(0.6, 0.1, 0.9, 2)
    top = lv.shelf(0.0, 0.9, 2.0, 1.0, depth=0.4, mover=moveing(0.8, 1.6))
    row(lv, 0.0, 0.9, top, 3)
    lv.board(0.0, 3.0, 1.5, moveing(1.2, 1.2))
    # A hoarding at the back that shakes the camera when a ball hits it.
    lv.items.append({"kind": "prop", "name": "hoarding", "position": vec(0.0, 0.9, 1.95),
                     "size": vec(1.4, 1.8, 0.1), "color": lv.style["crate"], "CamBoard": {}})


LAYOUTS = {
    "pyramid": layout_pyramid, "twin": layout_twin, "wall": layout_wall,
    "towers": layout_towers, "tiers": layout_tiers, "bridge": layout_bridge,
    "slider": layout_slider, "floaters": layout_floaters, "turntable": layout_turntable,
    "boards": layout_boards, "parachutes": layout_parachutes, "drop": layout_drop,
    "shields": layout_shields, "boss": layout_boss, "conveyor": layout_conveyor,
    "press": layout_press, "containers": layout_containers, "dock": layout_dock,
    "wagons": layout_wagons, "luggage": layout_luggage, "sandcastle": layout_sandcastle,
    "beachballs": layout_beachballs, "lifeguard": layout_lifeguard, "finale": layout_finale,
}


def add_wind(lv, rng, d, windy):
    if d < 0.4 or rng.random() > windy:
        return
    strength = round(0.15 + 0.35 * d * rng.random() + 0.1, 2)
    lv.wind = [strength * rng.choice([-1, 1]), 0.0, 0.0]


def slack(d, generous):
    """Balls beyond the fair estimate: generous early in a list, one more than fair late."""
    return max(1, round(generous * (1 - d) ** 1.5))


def build_list(list_name, sequence, style, seed, *, windy=0.5, kinds=("red", "green"),
               scenery_cycle=False, extra=None, generous=3, title=""):
    """One level per entry of `sequence`, in order; later entries get harder details."""
    rng = random.Random(seed)
    levels, seen = [], set()
    count = len(sequence)
    for k, entry in enumerate(sequence):
        name, *size = entry.split(":")
        d = k / max(1, count - 1)
        for attempt in range(50):
            scenery = SCENERIES[k % 3] if scenery_cycle else None
            lv_style = SCENERY_STYLE[scenery] if scenery_cycle else style
            lv = Level(f"{title} {k + 1}", lv_style, scenery=scenery, note=entry)
            # A repeat of a layout gets a little harder until it differs from the earlier one.
            LAYOUTS[name](lv, rng, min(1.0, d + 0.1 * attempt), kinds, *size)
            if extra:
                extra(lv, rng, d)
            lv.decorate(rng)
            add_wind(lv, rng, d, windy)
            lv.extra_balls += slack(d, generous)
            doc = lv.to_json()
            key = json.dumps({k2: v for k2, v in doc.items() if k2 not in ("name", "note")},
                             sort_keys=True)
            if key not in seen:
                seen.add(key)
                levels.append(doc)
                break
        else:
            raise SystemExit(f"{list_name}: could not make level {k + 1} ({name}) distinct")
    return levels


# --- modes ------------------------------------------------------------------------------------
def danger_extra(lv, rng, d):
    """One or two cans that must stay up, on their own pedestals beside the targets."""
    spots = [(-1.3, 1.0), (1.3, 1.0), (0.0, 1.8)]
    rng.shuffle(spots)
    wanted = 1 + (1 if d > 0.5 else 0)
    for x, z in spots:
        if wanted == 0:
            break
        if not lv.free(x, z, 0.15, height=1.9):
            continue
        top = lv.pedestal(x, z, 1.3 if z < 1.5 else 1.5, width=0.3, depth=0.3)
        lv.can(x, z, top, "dangerCan")
        wanted -= 1
    if not any(it["kind"] == "dangerCan" for it in lv.items):
        raise SystemExit(f"{lv.name}: no room for a danger can")


FACTORY = ["pyramid:2", "pyramid:3", "twin", "wall:3x2", "towers", "pyramid:4", "twin", "bridge",
           "conveyor", "boss", "shields", "wall:4x3", "tiers", "press", "pyramid:4", "slider",
           "boards", "turntable", "parachutes", "boss", "bridge", "drop", "conveyor",
           "floaters", "wall:5x4", "shields", "tiers", "boss", "pyramid:5", "finale"]
SHIPYARD = ["pyramid:2", "containers", "twin", "wall", "containers", "boss", "floaters", "tiers",
            "dock", "slider", "containers", "boss", "drop", "dock", "finale"]
TRAIN = ["pyramid:2", "wagons", "wall", "luggage", "towers", "boss", "wagons", "boards", "bridge",
         "luggage", "turntable", "boss", "wagons", "boards", "finale"]
BEACH = ["pyramid:2", "sandcastle", "beachballs", "twin", "sandcastle", "boss", "floaters",
         "lifeguard", "shields", "beachballs", "drop", "boss", "floaters", "lifeguard", "finale"]
TIMER = ["drop", "boards", "parachutes", "conveyor", "drop", "slider", "boards", "drop",
         "turntable", "parachutes"]
RANDOM = ["wall", "containers", "wagons", "sandcastle", "boss", "turntable", "floaters",
          "bridge", "drop", "boss"]
DANGER = ["pyramid:2", "twin", "wall:3x3", "bridge", "shields", "slider", "boards", "parachutes",
          "pyramid:5", "wall:5x3"]
DAILY = ["pyramid:3", "tiers", "bridge", "boss", "drop", "shields", "floaters", "boss",
         "turntable", "parachutes"]


def tutorial_levels():
    levels = []
    lv = Level("Tutorial 1: knock them down", "factory", note="three cans, plenty of balls")
    lv.table()
    lv.pyramid(0.0, 0.3, TABLE_TOP, 2)
    lv.extra_balls = 4
    levels.append(lv.to_json())
    lv = Level("Tutorial 2: a bigger stack", "factory", note="aim low to bring the stack down")
    lv.table()
    lv.pyramid(0.0, 0.3, TABLE_TOP, 3)
    lv.extra_balls = 3
    levels.append(lv.to_json())
    lv = Level("Tutorial 3: the green can", "factory", note="a green can gives a ball back")
    lv.table()
    lv.pyramid(-0.5, 0.3, TABLE_TOP, 2, {(1, 0): "greenCan"})
    lv.pyramid(0.5, 0.3, TABLE_TOP, 2)
    lv.extra_balls = 3
    levels.append(lv.to_json())
    return levels


def all_lists():
    return {
        "factoryLevels": build_list("factoryLevels", FACTORY, "factory", 101, windy=0.4,
                                    title="Factory"),
        "shipyardLevels": build_list("shipyardLevels", SHIPYARD, "shipyard", 202, windy=0.8,
                                     title="Shipyard"),
        "trainLevels": build_list("trainLevels", TRAIN, "train", 303, windy=0.5, title="Train"),
        "beachLevels": build_list("beachLevels", BEACH, "beach", 404, windy=0.8, title="Beach"),
        "timerModeLevels": build_list("timerModeLevels", TIMER, "factory", 505, windy=0.3,
                                      generous=2, title="Timer"),
        "randomModeLevels": build_list("randomModeLevels", RANDOM, "factory", 606, windy=0.6,
                                       scenery_cycle=True, generous=2, title="Random"),
        "dangerModeLevels": build_list("dangerModeLevels", DANGER, "factory", 707, windy=0.4,
                                       scenery_cycle=True, extra=danger_extra, title="Danger"),
        "dailyRewardLevels": build_list("dailyRewardLevels", DAILY, "factory", 808, windy=0.5,
                                        scenery_cycle=True, generous=2, title="Daily"),
        "tutorialLevels": tutorial_levels(),
    }


def one_line(value):
    return json.dumps(value, separators=(", ", ": "))


def render(levels):
    """One item per line, so a level reads (and diffs) like a table."""
    lines = ["{", ' "levels": [']
    for n, level in enumerate(levels):
        lines.append("  {")
        keys = [k for k in level if k != "items"]
        for k in keys:
            lines.append(f"   {one_line(k)}: {one_line(level[k])},")
        lines.append('   "items": [')
        items = level["items"]
        for i, item in enumerate(items):
            lines.append("    " + one_line(item) + ("," if i + 1 < len(items) else ""))
        lines.append("   ]")
        lines.append("  }" + ("," if n + 1 < len(levels) else ""))
    lines.append(" ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="only report whether the files are what this script writes")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, levels in all_lists().items():
        path = OUT / f"{name}.json"
        text = render(levels)
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
            continue
        path.write_text(text)
        print(f"{path.relative_to(ROOT)}: {len(levels)} levels")
    if stale:
        print("differ from the generator: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
