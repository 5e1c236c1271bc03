"""Writing replay sessions for the end-to-end tests from a tree dump of the play screen:
where the palettes and buttons are, and events at the ticks a player would make them."""
import json


def engine_of(dump_path):
    """The play engine's node in a tree dump written by --dump-tree."""
    d = json.load(open(dump_path))
    main = [c for c in d["tree"]["children"] if c["class"] == "Main"][0]
    return [c for c in main["children"] if c["name"] == "_gameEngine"][0]


def centre(node):
    x, y, w, h = node["bounds"]
    return round(x + w / 2), round(y + h / 2)


def tools_of(engine):
    """The centre of each Tool clip, by tool name."""
    return {c["fields"]["_type"]: centre(c) for c in engine["children"] if c["class"] == "Tool"}


class Session:
    """Events from tick 2 on; `step` ticks between the moves of a stroke."""

    def __init__(self, step=1):
        self.events, self.tick, self.step = [], 2, step

    def ev(self, kind, x, y):
        self.events.append({"tick": self.tick, "type": kind, "x": x, "y": y})

    def click(self, p, wait):
        self.ev("move", *p)
        self.ev("down", *p)
        self.tick += 1
        self.ev("up", *p)
        self.tick += wait

    def stroke(self, points):
        self.ev("move", *points[0])
        self.ev("down", *points[0])
        self.tick += 1
        for p in points[1:]:
            self.ev("move", *p)
            self.tick += self.step
        self.tick += 1
        self.ev("up", *points[-1])
        self.tick += 20

    def write(self, seed):
        print(json.dumps({"seed": seed}))
        for e in self.events:
            print(json.dumps(e, separators=(",", ":")))
