"""Every sound id the game asks the sound library for, with what the file must be like.

Shared by generate.py (which makes the files) and check.py (which checks them), so the two
can never disagree about the list. Stdlib only: check.py must run without synthesis tools.

A sound requested with variants is stored once per variant, the id followed by 1..N
(s_scissors1 .. s_scissors5), because the sound manager appends the drawn number to the id.
"""

# (id, loop?, min seconds, max seconds, what it is)
_BASE = [
    ("s_music", True, 28.0, 32.0, "salon music, 12 bars at 96 bpm, loops seamlessly"),
    ("s_trimmer_start", False, 0.1, 0.6, "trimmer motor spinning up"),
    ("s_trimmer_loop", True, 0.5, 3.0, "trimmer buzz, loops seamlessly"),
    ("s_trimmer_end", False, 0.1, 0.8, "trimmer motor spinning down"),
    ("s_blower_loop", True, 0.5, 4.0, "hair dryer whoosh and hum, loops seamlessly"),
    ("s_blower_end", False, 0.2, 1.2, "hair dryer winding down"),
    ("s_color_start", False, 0.1, 0.6, "spray can press: click and first hiss"),
    ("s_thunder_1", False, 1.0, 4.0, "distant thunder rumble"),
    ("s_achievement", False, 0.5, 2.0, "bright chime arpeggio"),
]

# (id, variant count, loop?, min s, max s, what it is)
_VARIANTS = [
    ("s_color_loop", 2, True, 0.5, 3.0, "spray hiss, loops seamlessly"),
    ("s_scissors", 5, False, 0.08, 0.5, "scissors snip"),
    ("s_comb", 5, False, 0.08, 0.5, "comb swish (also curler and straightener)"),
    ("s_grower", 3, False, 0.3, 1.6, "magic shimmer (also the sparkler)"),
    ("s_ribbons", 2, False, 0.1, 0.6, "ribbon popping into place"),
]

CLIENTS = {1: "Sophie", 2: "Pug"}
VOICE_MOODS = ["happy", "smile", "sad", "surprised"]
VOICE_VARIANTS = 2


def expected():
    """Return a list of dicts: id, loop, min, max, what."""
    out = []
    for sid, loop, lo, hi, what in _BASE:
        out.append(dict(id=sid, loop=loop, min=lo, max=hi, what=what))
    for base, count, loop, lo, hi, what in _VARIANTS:
        for v in range(1, count + 1):
            out.append(dict(id=f"{base}{v}", loop=loop, min=lo, max=hi,
                            what=f"{what} (variant {v} of {count})"))
    for client, name in CLIENTS.items():
        for mood in VOICE_MOODS:
            for v in range(1, VOICE_VARIANTS + 1):
                out.append(dict(id=f"s_client{client}_{mood}{v}", loop=False, min=0.2, max=2.0,
                                what=f"{name}'s voice, mood {mood}"))
    return out


if __name__ == "__main__":
    for e in expected():
        print(e["id"])
