#!/usr/bin/python3
"""Makes every sound of the game into assets/sounds/<id>.ogg and writes its README table.

Run from anywhere:  /usr/bin/python3 tools/sounds/generate.py [id-prefix ...]
Needs (for regenerating only, never for building): python3-numpy, sox, espeak-ng and
vorbis-tools (oggenc). Output is deterministic for the same tool versions: every sound
draws its randomness from a generator seeded by its own id.

Loops (music, trimmer, blower, spray) are rendered as one period of a periodic signal:
frequencies are whole multiples of 1/length, noise is shaped in the frequency domain over
exactly the loop length, reverb is a circular convolution and note tails are folded back
onto the start. So the last sample leads into the first as smoothly as any two neighbours.
"""
import os
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sound_ids  # noqa: E402
from synth import (RATE, adsr, band, circular_reverb, exp_decay, fades, harmonic_voice,  # noqa: E402
                   linear_reverb, midi_hz, noise, normalize, peak, phase_of, pink, place,
                   samples, shape_spectrum, sum_responses, timeline, trim_tail, tv_filter)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "sounds")

GENERATORS = {}


def sound(sid, how, quality=4):
    """Register a generator for one id; `how` goes into the README table."""
    def wrap(fn):
        GENERATORS[sid] = (fn, how, quality)
        return fn
    return wrap


def rng_for(sid):
    return np.random.default_rng(zlib.crc32(sid.encode()))


# ------------------------------------------------------------------------------------------
# Music: 12 bars of 4/4 at 96 bpm = exactly 30 s, F major, soft FM electric piano chords,
# marimba tune, round bass, brushes and a hi-hat, a gentle kick. Tails fold onto the start.

BPM = 96
BEAT = 60.0 / BPM
BARS = 12
MUSIC_LEN = samples(BARS * 4 * BEAT)

# (chord voicing as MIDI notes, bass root, bass fifth)
CHORDS = [
    ([57, 60, 64, 67], 41, 48),   # Fmaj9-ish
    ([57, 60, 62, 65], 38, 45),   # Dm7
    ([57, 62, 65, 69], 34, 41),   # Bbmaj7
    ([55, 60, 64, 67], 36, 43),   # C
    ([57, 60, 64, 69], 41, 48),   # Fmaj7
    ([55, 60, 64, 67], 33, 40),   # Am7
    ([57, 62, 65, 70], 34, 41),   # Bb
    ([55, 60, 62, 67], 36, 43),   # Csus2
    ([57, 60, 62, 65], 38, 45),   # Dm7
    ([58, 62, 65, 67], 43, 50),   # Gm7 (bass G2)
    ([57, 62, 65, 69], 34, 41),   # Bbmaj7
    ([55, 58, 64, 67], 36, 43),   # C7
]

# Tune: per bar, (eighth position 0..7, MIDI note, length in beats)
C5, D5, E5, F5, G5, A5 = 72, 74, 76, 77, 79, 81
A4, Bb4, G4 = 69, 70, 67
TUNE = [
    [(0, C5, 1), (2, A4, .5), (3, C5, .5), (4, F5, 1.5), (7, E5, .5)],
    [(0, D5, 1), (2, A4, .5), (3, D5, .5), (4, F5, 1), (6, E5, .5), (7, D5, .5)],
    [(0, D5, 1), (2, Bb4, .5), (3, D5, .5), (4, F5, 1.5), (7, G5, .5)],
    [(0, E5, 1), (2, G5, .5), (3, E5, .5), (4, C5, 2)],
    [(0, A5, 1), (2, G5, .5), (3, F5, .5), (4, C5, 1.5), (7, A4, .5)],
    [(0, C5, 1), (2, E5, .5), (3, G5, .5), (4, E5, 2)],
    [(0, F5, .5), (1, D5, .5), (2, Bb4, .5), (3, D5, .5), (4, F5, 1), (6, G5, .5), (7, F5, .5)],
    [(0, E5, 1.5), (3, D5, .5), (4, C5, 1), (6, G4, 1)],
    [(0, F5, 1), (2, E5, .5), (3, D5, .5), (4, A4, 1.5), (7, D5, .5)],
    [(0, F5, 1), (2, D5, .5), (3, Bb4, .5), (4, D5, 1), (6, F5, .5), (7, G5, .5)],
    [(0, A5, 1.5), (3, F5, .5), (4, D5, 1), (6, F5, .5), (7, G5, .5)],
    [(0, G5, 1), (2, E5, .5), (3, C5, .5), (4, Bb4, 1), (6, C5, .5), (7, E5, .5)],
]


def e_piano(freq, dur, vel):
    """FM tine piano: modulator at the carrier's frequency, brightness decaying fast."""
    n = samples(dur + 1.6)
    t = timeline(n)
    index = 1.1 * np.exp(-t / 0.22) + 0.22
    y = np.sin(2 * np.pi * freq * t + index * np.sin(2 * np.pi * freq * t))
    y += 0.06 * np.sin(2 * np.pi * 7.0 * freq * t) * np.exp(-t / 0.05)   # tine ping
    env = exp_decay(n, 1.8, attack=0.004)
    rel = samples(dur)
    env[rel:] *= np.exp(-(t[rel:] - t[rel]) / 0.18)
    return vel * y * env


def marimba(freq, vel, rng):
    n = samples(1.4)
    t = timeline(n)
    y = (np.sin(2 * np.pi * freq * t) * np.exp(-t / 0.42)
         + 0.30 * np.sin(2 * np.pi * 3.93 * freq * t) * np.exp(-t / 0.09)
         + 0.06 * np.sin(2 * np.pi * 9.6 * freq * t) * np.exp(-t / 0.03))
    click = shape_spectrum(noise(samples(0.01), rng), band(1500, 6000)) * exp_decay(samples(0.01), 0.002)
    y[:len(click)] += 0.05 * click
    return vel * fades(y, 0.001, 0.05)


def bass(freq, dur, vel):
    n = samples(dur + 0.5)
    t = timeline(n)
    y = np.sin(2 * np.pi * freq * t) + 0.28 * np.sin(4 * np.pi * freq * t) + 0.1 * np.sin(6 * np.pi * freq * t)
    env = exp_decay(n, 0.9, attack=0.012)
    rel = samples(dur)
    env[rel:] *= np.exp(-(t[rel:] - t[rel]) / 0.07)
    return vel * y * env


def hat(rng, vel):
    n = samples(0.12)
    y = shape_spectrum(noise(n, rng), band(7000, 15000)) * exp_decay(n, 0.025, attack=0.001)
    return vel * y


def brush(rng, vel):
    n = samples(0.35)
    y = shape_spectrum(noise(n, rng), band(2500, 9000, 1.5)) * adsr(n, 0.03, 0.05, 0.6, 0.28)
    return vel * y


def kick(vel):
    n = samples(0.35)
    t = timeline(n)
    f = 48 + 70 * np.exp(-t / 0.03)
    return vel * np.sin(phase_of(f)) * exp_decay(n, 0.16, attack=0.002)


@sound("s_music", "numpy synthesis: FM electric piano, marimba, sine bass, noise brushes; "
       "circular reverb; note tails folded onto the start", quality=3)
def make_music(rng):
    tail = samples(3.0)
    left = np.zeros(MUSIC_LEN + tail)
    right = np.zeros(MUSIC_LEN + tail)

    def at(bar, beat):
        return samples((bar * 4 + beat) * BEAT)

    def add(sig, start, pan):
        # pan 0 = left, 1 = right, constant power
        place(left, sig * np.cos(pan * np.pi / 2), start)
        place(right, sig * np.sin(pan * np.pi / 2), start)

    for bar, (voicing, root, fifth) in enumerate(CHORDS):
        for hit_beat, dur, vel in ((0, 2.4, 0.16), (2.5, 1.4, 0.10)):
            for i, m in enumerate(voicing):
                add(e_piano(midi_hz(m), dur * BEAT, vel * rng.uniform(0.85, 1.0)),
                    at(bar, hit_beat) + samples(0.012 * i), 0.35)
        for b, m, dur, vel in ((0, root, 1.4, 0.42), (1.5, root, 0.4, 0.22),
                               (2, fifth, 1.4, 0.36), (3.5, root + 12, 0.4, 0.2)):
            add(bass(midi_hz(m), dur * BEAT, vel), at(bar, b), 0.5)
        for pos, m, dur in TUNE[bar]:
            add(marimba(midi_hz(m), 0.30 * rng.uniform(0.85, 1.0), rng), at(bar, pos / 2), 0.65)
        for eighth in range(8):
            add(hat(rng, (0.035 if eighth % 2 else 0.05) * rng.uniform(0.8, 1.0)),
                at(bar, eighth / 2), 0.72)
        for b in (1, 3):
            add(brush(rng, 0.03), at(bar, b) - samples(0.02), 0.3)
        for b in (0, 2):
            add(kick(0.33), at(bar, b), 0.5)

    def fold(ch):
        out = ch[:MUSIC_LEN].copy()
        out[:len(ch) - MUSIC_LEN] += ch[MUSIC_LEN:]
        return out

    left, right = fold(left), fold(right)
    left = circular_reverb(left, np.random.default_rng(11), 1.8, 0.22)
    right = circular_reverb(right, np.random.default_rng(12), 1.8, 0.22)
    stereo = np.stack([left, right], axis=1)
    return normalize(stereo, -3.0)


# ------------------------------------------------------------------------------------------
# Cutting tools

def metal_click(rng, base, n_partials=6, tau=0.02, length=0.12):
    n = samples(length)
    t = timeline(n)
    y = np.zeros(n)
    for _ in range(n_partials):
        f = base * rng.uniform(1.0, 3.2)
        y += rng.uniform(0.3, 1.0) * np.sin(2 * np.pi * f * t + rng.uniform(0, 6.28)) * np.exp(-t / (tau * rng.uniform(0.4, 1.2)))
    y += 1.2 * shape_spectrum(noise(n, rng), band(2500, 12000)) * exp_decay(n, 0.003, attack=0.0005)
    return y


def make_scissors(variant):
    def gen(rng):
        n = samples(0.26)
        y = np.zeros(n)
        slide_len = samples(rng.uniform(0.045, 0.07))
        # the blades sliding over each other: a rising scrape
        slide = tv_filter(noise(slide_len, rng),
                          lambda f, t: peak(2500 + 30000 * t, 0.5)(f))
        slide *= np.linspace(0.2, 1.0, slide_len) ** 2
        place(y, 0.35 * slide, 0)
        base = 2600 * (1 + 0.07 * (variant - 3)) * rng.uniform(0.97, 1.03)
        place(y, metal_click(rng, base, tau=0.018 + 0.003 * variant), slide_len)
        if variant in (2, 5):   # a softer second click as the blades settle
            place(y, 0.3 * metal_click(rng, base * 1.2, tau=0.01), slide_len + samples(0.035))
        return normalize(trim_tail(fades(y, 0.002, 0.02)), -4.0)
    return gen


for _v in range(1, 6):
    sound(f"s_scissors{_v}", "numpy: noise scrape swept up, then a metallic click of "
          "decaying inharmonic partials")(make_scissors(_v))

TRIM_F0 = 120.0     # whole cycles in the loop length keep the buzz seamless
TRIM_LOOP = 1.5


def trimmer_tone(f0, rng_phases):
    body = sum_responses(peak(480, 0.6, 1.0), peak(1800, 0.5, 0.7), peak(3600, 0.5, 0.35))
    return harmonic_voice(f0, body, max_hz=8000, tilt=0.6, jitter=rng_phases)


@sound("s_trimmer_loop", "numpy: 120 Hz harmonic buzz through body resonances, blade "
       "chatter noise; all periods divide the 1.5 s loop")
def make_trimmer_loop(rng):
    n = samples(TRIM_LOOP)
    t = timeline(n)
    phases = rng.uniform(0, 6.28, 64)
    y = trimmer_tone(np.full(n, TRIM_F0), phases)
    chatter = shape_spectrum(noise(n, rng), band(2500, 9000), circular=True)
    y = y / np.max(np.abs(y)) + 0.25 * chatter / np.max(np.abs(chatter)) * (0.6 + 0.4 * np.sin(2 * np.pi * TRIM_F0 * t))
    y *= 1 + 0.05 * np.sin(2 * np.pi * 2.0 * t)
    return normalize(y, -7.0)


def switch_click(rng):
    n = samples(0.03)
    t = timeline(n)
    y = shape_spectrum(noise(n, rng), band(1200, 6000)) * exp_decay(n, 0.004, attack=0.0003)
    y += 0.5 * (np.sin(2 * np.pi * 1400 * t) + 0.6 * np.sin(2 * np.pi * 2900 * t)) * exp_decay(n, 0.006)
    return y


@sound("s_trimmer_start", "numpy: switch click, then the trimmer buzz gliding up to speed")
def make_trimmer_start(rng):
    n = samples(0.4)
    t = timeline(n)
    f0 = TRIM_F0 * (1 - 0.7 * np.exp(-t / 0.08))
    y = trimmer_tone(f0, rng.uniform(0, 6.28, 64))
    y = y / np.max(np.abs(y)) * np.minimum(1, t / 0.1) * np.clip((0.4 - t) / 0.15, 0, 1)
    place(y, 1.2 * switch_click(rng), 0)
    return normalize(y, -6.0)


@sound("s_trimmer_end", "numpy: switch click, then the buzz gliding down and dying away")
def make_trimmer_end(rng):
    n = samples(0.5)
    t = timeline(n)
    f0 = TRIM_F0 * (0.25 + 0.75 * np.exp(-t / 0.15))
    y = trimmer_tone(f0, rng.uniform(0, 6.28, 64))
    y = y / np.max(np.abs(y)) * np.exp(-t / 0.12)
    place(y, 1.2 * switch_click(rng), 0)
    return normalize(fades(y, 0.003, 0.05), -6.0)


# ------------------------------------------------------------------------------------------
# Shaping tools

BLOW_LOOP = 2.0


def air(f):
    return band(180, 4500, 1.2)(f) * (0.6 + peak(900, 1.0)(f)) / np.sqrt(np.maximum(f, 50) / 50)


@sound("s_blower_loop", "numpy: air noise shaped over exactly 2 s (circular), motor "
       "hum at 235 Hz and a 1 Hz flutter")
def make_blower_loop(rng):
    n = samples(BLOW_LOOP)
    t = timeline(n)
    y = shape_spectrum(noise(n, rng), air, circular=True)
    y /= np.max(np.abs(y))
    y *= 1 + 0.08 * np.sin(2 * np.pi * 1.0 * t) + 0.04 * np.sin(2 * np.pi * 3.0 * t + 1.0)
    motor = harmonic_voice(np.full(n, 235.0), peak(700, 1.0), max_hz=3000, tilt=1.2)
    y += 0.08 * motor / np.max(np.abs(motor))
    return normalize(y, -7.0)


@sound("s_blower_end", "numpy: the air noise with its band falling and fading, motor "
       "gliding down")
def make_blower_end(rng):
    n = samples(0.8)
    t = timeline(n)
    y = tv_filter(noise(n, rng), lambda f, tt: air(f * (1 + 2.0 * tt)))
    y /= np.max(np.abs(y))
    y *= np.exp(-t / 0.22)
    motor = harmonic_voice(235.0 * (0.3 + 0.7 * np.exp(-t / 0.25)), peak(700, 1.0), max_hz=3000, tilt=1.2)
    y += 0.08 * motor / np.max(np.abs(motor)) * np.exp(-t / 0.3)
    return normalize(fades(y, 0.01, 0.08), -8.0)


def make_comb(variant):
    def gen(rng):
        dur = 0.14 + 0.03 * variant
        n = samples(dur)
        t = timeline(n)
        up = variant % 2 == 1
        lo, hi = (1800, 4200) if up else (4200, 1800)
        swish = tv_filter(noise(n, rng), lambda f, tt: peak(lo + (hi - lo) * min(1, tt / dur), 0.7)(f))
        env = np.sin(np.pi * np.clip(t / dur, 0, 1)) ** 1.5
        y = swish * env
        # comb teeth flicking past: a train of tiny clicks
        rate = 160 + 40 * variant
        tick = shape_spectrum(noise(samples(0.004), rng), band(3000, 10000)) * exp_decay(samples(0.004), 0.0008)
        teeth = np.zeros(n)
        for k in range(int(dur * rate)):
            place(teeth, tick * rng.uniform(0.4, 1.0), samples(k / rate + rng.uniform(0, 0.001)))
        y = y / np.max(np.abs(y)) + 0.35 * teeth / max(1e-9, np.max(np.abs(teeth))) * env
        return normalize(fades(y, 0.003, 0.02), -9.0)
    return gen


for _v in range(1, 6):
    sound(f"s_comb{_v}", "numpy: band-passed noise swept across 1.8-4.2 kHz with a train "
          "of tooth ticks")(make_comb(_v))


def bell(freq, tau, n):
    t = timeline(n)
    return (np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2.76 * freq * t) * np.exp(-t / 0.08)
            + 0.12 * np.sin(2 * np.pi * 5.4 * freq * t) * np.exp(-t / 0.03)) * exp_decay(n, tau, attack=0.002)


GROWER_RUNS = [
    [72, 76, 79, 84, 88, 91],      # C major, up
    [74, 77, 81, 86, 89, 93, 98],  # D minor, up
    [79, 84, 88, 91, 96],          # G-C, up
]


def make_grower(variant):
    def gen(rng):
        notes = GROWER_RUNS[variant - 1]
        step = 0.055 + 0.01 * variant
        n = samples(step * len(notes) + 0.7)
        y = np.zeros(n)
        for i, m in enumerate(notes):
            place(y, 0.5 * bell(midi_hz(m) * rng.uniform(0.997, 1.003), 0.25, samples(0.6)), samples(i * step))
        sparkle_n = samples(step * len(notes) + 0.2)
        sparkle = shape_spectrum(noise(sparkle_n, rng), band(6000, 14000))
        sparkle *= np.sin(np.pi * np.linspace(0, 1, sparkle_n)) ** 2
        sparkle *= 0.5 + 0.5 * (rng.uniform(size=sparkle_n) > 0.97)
        place(y, 0.12 * sparkle / np.max(np.abs(sparkle)), 0)
        y = linear_reverb(y, rng, 0.7, 0.25)
        return normalize(trim_tail(y, -55), -5.0)
    return gen


for _v in range(1, 4):
    sound(f"s_grower{_v}", "numpy: rising arpeggio of bell tones with a high noise "
          "sparkle and a short room")(make_grower(_v))


# ------------------------------------------------------------------------------------------
# Colour and decoration tools

SPRAY_LOOPS = {1: 1.2, 2: 1.6}


def spray_band(f):
    return band(2500, 13000, 1.5)(f) * (0.5 + peak(6500, 0.8)(f))


@sound("s_color_start", "numpy: valve click and the first hiss of a spray can")
def make_color_start(rng):
    n = samples(0.35)
    t = timeline(n)
    hiss = shape_spectrum(noise(n, rng), spray_band)
    hiss = hiss / np.max(np.abs(hiss)) * np.minimum(1, t / 0.015) * np.clip((0.35 - t) / 0.2, 0, 1)
    y = 0.8 * hiss
    place(y, 0.9 * switch_click(rng), 0)
    return normalize(y, -6.0)


def make_color_loop(variant):
    def gen(rng):
        length = SPRAY_LOOPS[variant]
        n = samples(length)
        t = timeline(n)
        y = shape_spectrum(noise(n, rng), spray_band, circular=True)
        y /= np.max(np.abs(y))
        # a slight sputter; its rate makes whole cycles in the loop
        rate = 5.0 if variant == 1 else 3.75
        y *= 1 + (0.06 if variant == 1 else 0.12) * np.sin(2 * np.pi * rate * t)
        return normalize(y, -9.0)
    return gen


for _v in (1, 2):
    sound(f"s_color_loop{_v}", f"numpy: spray hiss shaped over exactly {SPRAY_LOOPS[_v]} s "
          "(circular) with a slow sputter")(make_color_loop(_v))


def make_ribbon(variant):
    def gen(rng):
        n = samples(0.3)
        t = timeline(n)
        f = (420 + 600 * np.exp(-t / 0.03)) if variant == 1 else (380 + 500 * (1 - np.exp(-t / 0.035)))
        pop = np.sin(phase_of(f)) * exp_decay(n, 0.06, attack=0.002)
        crinkle = np.zeros(n)
        for _ in range(7):
            m = samples(rng.uniform(0.004, 0.012))
            burst = shape_spectrum(noise(m, rng), band(3000, 9000)) * exp_decay(m, 0.003)
            place(crinkle, burst * rng.uniform(0.3, 1.0), samples(rng.uniform(0.0, 0.1)))
        y = pop + 0.35 * crinkle / max(1e-9, np.max(np.abs(crinkle)))
        return normalize(trim_tail(fades(y, 0.002, 0.03)), -5.0)
    return gen


for _v in (1, 2):
    sound(f"s_ribbons{_v}", "numpy: a soft pitch-swept 'bloop' pop with a little paper "
          "crinkle")(make_ribbon(_v))


@sound("s_thunder_1", "numpy: a far crack, then a low-passed rolling rumble with a room")
def make_thunder(rng):
    n = samples(3.0)
    t = timeline(n)
    rumble = shape_spectrum(noise(n, rng), lambda f: band(25, 220, 2)(f) / np.sqrt(np.maximum(f, 25) / 25))
    rolls = np.zeros(n)
    for c, w, a in ((0.15, 0.25, 1.0), (0.7, 0.4, 0.7), (1.4, 0.5, 0.5), (2.1, 0.5, 0.3)):
        rolls += a * np.exp(-0.5 * ((t - c) / w) ** 2)
    y = rumble / np.max(np.abs(rumble)) * rolls
    crack = shape_spectrum(noise(n, rng), band(300, 3500)) * exp_decay(n, 0.12, attack=0.01)
    y += 0.25 * crack / np.max(np.abs(crack))
    y = linear_reverb(y, rng, 1.2, 0.3, 60, 2000)
    return normalize(trim_tail(fades(y, 0.01, 0.3), -50), -3.0)


@sound("s_achievement", "numpy: C major bell arpeggio up to a held chord with a room")
def make_achievement(rng):
    n = samples(1.3)
    y = np.zeros(n)
    for i, m in enumerate([84, 88, 91, 96]):
        place(y, 0.6 * bell(midi_hz(m), 0.35, samples(1.0)), samples(i * 0.075))
    for m in (84, 88, 91):
        place(y, 0.25 * bell(midi_hz(m), 0.5, samples(1.0)), samples(0.3))
    y = linear_reverb(y, rng, 0.8, 0.2)
    return normalize(trim_tail(y, -55), -3.0)


# ------------------------------------------------------------------------------------------
# Sophie's voice: espeak-ng, a young female voice, pitched up with sox, a light room.

SOPHIE_LINES = {
    "happy":     [("Yay!", 95, 175), ("I love it!", 90, 185)],
    "smile":     [("Hee hee!", 95, 190), ("Ooh, pretty!", 88, 175)],
    "sad":       [("Oh no!", 55, 140), ("Aww...", 50, 120)],
    "surprised": [("Wow!", 99, 160), ("Whoa!", 90, 150)],
}


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.astype(float) / 32768.0


def sophie(text, pitch, speed):
    def gen(rng):
        with tempfile.TemporaryDirectory() as tmp:
            raw = os.path.join(tmp, "raw.wav")
            shaped = os.path.join(tmp, "shaped.wav")
            subprocess.run(["espeak-ng", "-v", "en-us+f4", "-p", str(pitch), "-s", str(speed),
                            "-w", raw, text], check=True)
            # Up a few semitones (formants too: a child's shorter vocal tract), trim silence.
            subprocess.run(["sox", "-R", raw, "-r", str(RATE), "-b", "16", shaped,
                            "highpass", "150", "pitch", "300", "rate", str(RATE),
                            "silence", "1", "0.01", "-50d", "reverse",
                            "silence", "1", "0.01", "-50d", "reverse"], check=True)
            y = read_wav(shaped)
        y = linear_reverb(fades(y, 0.005, 0.03), rng, 0.45, 0.08)
        return normalize(trim_tail(y, -50), -3.0)
    return gen


for _mood, _lines in SOPHIE_LINES.items():
    for _v, (_text, _p, _s) in enumerate(_lines, start=1):
        sound(f"s_client1_{_mood}{_v}", f'espeak-ng en-us+f4 "{_text}" (pitch {_p}, speed {_s}); '
              "sox pitch +300 cents; light room")(sophie(_text, _p, _s))


# ------------------------------------------------------------------------------------------
# Pug's voice: synthesised barks, yips, whines and pants. A small dog with a squashed
# muzzle: high, rough barks and a snorty breath.

def dog_formants(f):
    return sum_responses(peak(650, 0.45, 1.0), peak(1400, 0.35, 0.8), peak(2700, 0.35, 0.45),
                         peak(4200, 0.3, 0.15))(f)


def bark(rng, f_start, f_peak, f_end, dur, rough=0.35):
    n = samples(dur)
    t = timeline(n)
    x = t / dur
    f0 = np.where(x < 0.25, f_start + (f_peak - f_start) * x / 0.25,
                  f_peak + (f_end - f_peak) * (x - 0.25) / 0.75)
    walk = np.cumsum(rng.standard_normal(n)) / np.sqrt(n)
    f0 = f0 * (1 + 0.03 * walk)
    voiced = harmonic_voice(f0, dog_formants, max_hz=7000, tilt=0.8)
    voiced /= np.max(np.abs(voiced))
    # roughness: a sub-harmonic flutter in the amplitude
    voiced *= 1 + 0.35 * np.sin(phase_of(f0 / 2))
    breath = shape_spectrum(noise(n, rng), dog_formants)
    breath /= np.max(np.abs(breath))
    env = adsr(n, 0.008, dur * 0.3, 0.6, dur * 0.5)
    return (voiced + rough * breath) * env


def pant(rng, breaths, rate):
    period = 1.0 / rate
    n = samples(breaths * period + 0.1)
    y = np.zeros(n)
    for i in range(breaths):
        for out_breath, part, gain, lo_f in ((True, 0.55, 1.0, 1.0), (False, 0.4, 0.55, 1.4)):
            m = samples(period * part)
            b = shape_spectrum(noise(m, rng), lambda f: sum_responses(peak(1200 * lo_f, 0.6), peak(2600 * lo_f, 0.5, 0.6))(f))
            b *= np.sin(np.pi * np.linspace(0, 1, m)) ** 2
            start = samples(i * period + (0 if out_breath else period * 0.55))
            place(y, gain * b / np.max(np.abs(b)), start)
    return y


def whine(rng, f_from, f_to, dur):
    n = samples(dur)
    t = timeline(n)
    f0 = f_from + (f_to - f_from) * (t / dur) ** 1.5
    f0 *= 1 + 0.025 * np.sin(2 * np.pi * 6.0 * t)
    nasal = sum_responses(peak(1000, 0.4, 1.0), peak(2300, 0.4, 0.5))
    y = harmonic_voice(f0, nasal, max_hz=6000, tilt=1.8)
    y /= np.max(np.abs(y))
    y += 0.08 * shape_spectrum(noise(n, rng), nasal) / 3
    return y * adsr(n, 0.06, 0.1, 0.85, dur * 0.4)


def seq(*parts):
    """Concatenate (signal, gap-after in seconds) pairs."""
    total = sum(len(s) + samples(g) for s, g in parts)
    y = np.zeros(total)
    pos = 0
    for s, g in parts:
        place(y, s, pos)
        pos += len(s) + samples(g)
    return y


def dog(build, peak_db=-3.0):
    def gen(rng):
        y = build(rng)
        y = linear_reverb(fades(y, 0.003, 0.02), rng, 0.35, 0.07)
        return normalize(trim_tail(y, -50), peak_db)
    return gen


PUG = {
    "happy1": ("two quick yappy barks",
               lambda r: seq((bark(r, 420, 560, 380, 0.14), 0.09), (bark(r, 440, 600, 400, 0.13), 0))),
    "happy2": ("three yips, rising",
               lambda r: seq((bark(r, 520, 650, 500, 0.09, 0.2), 0.06), (bark(r, 540, 680, 520, 0.09, 0.2), 0.06),
                             (bark(r, 580, 760, 560, 0.11, 0.2), 0))),
    "smile1": ("happy panting", lambda r: pant(r, 5, 5.5)),
    "smile2": ("panting, then a soft yip",
               lambda r: seq((pant(r, 3, 5.5), 0.02), (0.7 * bark(r, 500, 620, 520, 0.1, 0.2), 0))),
    "sad1": ("a long falling whine", lambda r: whine(r, 1050, 700, 0.75)),
    "sad2": ("two short whimpers",
             lambda r: seq((whine(r, 950, 780, 0.28), 0.1), (whine(r, 900, 650, 0.38), 0))),
    "surprised1": ("one sharp bark", lambda r: bark(r, 380, 640, 360, 0.17, 0.45)),
    "surprised2": ("a rising 'arroo?'",
                   lambda r: seq((0.8 * bark(r, 350, 420, 560, 0.32, 0.3), 0))),
}

for _name, (_what, _build) in PUG.items():
    # a whine is one steady tone, loud for its peak: set it lower to sit with the barks
    sound(f"s_client2_{_name}", f"numpy: {_what} (formant-shaped harmonics with a "
          "rough breath noise)")(dog(_build, -7.0 if _name.startswith("sad") else -3.0))


# ------------------------------------------------------------------------------------------
# Output

def write_wav(path, y):
    y = np.clip(y, -1.0, 32767 / 32768)
    data = (y * 32767.0).round().astype("<i2")
    channels = 1 if data.ndim == 1 else data.shape[1]
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def encode(sid, y, quality):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, sid + ".wav")
        write_wav(wav, y)
        # a fixed stream serial keeps a rerun byte-identical
        serial = str(zlib.crc32(sid.encode()) & 0x7FFFFFFF)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", serial, "-o",
                        os.path.join(OUT_DIR, sid + ".ogg"), wav], check=True)


def length_text(n):
    return f"{n / RATE:.2f} s"


README_HEAD = """# Sounds

One OGG Vorbis file per sound id the game requests (44.1 kHz; effects mono, music stereo).
The game loads every `*.ogg` here under its file name without the extension, so a sound with
variants is one file per variant: the sound manager appends the drawn number to the id
(`s_scissors` with 5 versions plays one of `s_scissors1.ogg` .. `s_scissors5.ogg`).

All of them are made by `tools/sounds/generate.py` and committed, so building the game
needs no synthesis tools. To remake them (all, or only ids starting with given prefixes):

    apt-get install -y python3-numpy sox libsox-fmt-all espeak-ng vorbis-tools
    /usr/bin/python3 tools/sounds/generate.py            # everything
    /usr/bin/python3 tools/sounds/generate.py s_comb     # only s_comb1..5

`/usr/bin/python3` is Debian's Python, the one that sees `python3-numpy`. Each sound draws
its randomness from a generator seeded by its id, so a rerun gives the same sound.
`tools/sounds/check.py` (standard library only) checks that every id has a file of a sane
length; with sox on the machine it also checks peaks and that the loops join cleanly.

Loops (`s_music`, `s_trimmer_loop`, `s_blower_loop`, `s_color_loop1/2`) are one period of a
periodic signal: their frequencies make whole cycles in the loop, their noise is shaped over
exactly the loop's length in the frequency domain, reverb is a circular convolution, and the
music's note and reverb tails are folded back onto its start. The end joins the start with
no click.

Client 1 is Sophie, a girl: her lines are spoken by espeak-ng and pitched up. Client 2 is
Pug, a dog: his barks, yips, whines and pants are synthesised (harmonics of a gliding
pitch, weighted by fixed formants, with a rough breath noise).

| id | what it is | length | how made |
|---|---|---|---|
"""


def main(prefixes):
    os.makedirs(OUT_DIR, exist_ok=True)
    wanted = [e["id"] for e in sound_ids.expected()]
    missing = [sid for sid in wanted if sid not in GENERATORS]
    if missing:
        sys.exit("no generator for: " + ", ".join(missing))
    whats = {e["id"]: e["what"] for e in sound_ids.expected()}
    rows = []
    for sid in wanted:
        fn, how, quality = GENERATORS[sid]
        path = os.path.join(OUT_DIR, sid + ".ogg")
        if not prefixes or any(sid.startswith(p) for p in prefixes):
            y = fn(rng_for(sid))
            encode(sid, y, quality)
            n = len(y)
            print(f"{sid}: {length_text(n)}", flush=True)
        else:
            n = None
        if n is None:
            out = subprocess.run(["soxi", "-s", path], capture_output=True, text=True)
            n = int(out.stdout.strip()) if out.returncode == 0 else 0
        rows.append(f"| `{sid}` | {whats[sid]} | {length_text(n)} | {how} |")
    with open(os.path.join(OUT_DIR, "README.md"), "w") as f:
        f.write(README_HEAD + "\n".join(rows) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
