#!/usr/bin/env python3
"""Checks the committed sound library: every id the game requests has an OGG Vorbis file,
its pages are intact, it is 44.1 kHz with a length in the expected range.

Standard library only. When sox is on the machine it also decodes each file and checks
that it is not silent, that its peak stays below 0 dBFS, and that each loop's last sample
leads into its first no more abruptly than its own neighbouring samples do.

Usage: check.py [sounds-dir]     (default: assets/sounds of this work tree)
Exit status 0 when everything passes, 1 otherwise.
"""
import array
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sound_ids  # noqa: E402

RATE = 44100
PEAK_LIMIT = 0.99          # below 0 dBFS, with room for the decoder's overshoot
SILENCE_RMS = 0.003        # about -50 dBFS


def _crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_CRC = _crc_table()


def ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _CRC[((crc >> 24) & 0xFF) ^ b]
    return crc


def read_ogg(path):
    """Return (channels, rate, samples) of a Vorbis file; raises ValueError when damaged."""
    with open(path, "rb") as f:
        data = f.read()
    pos, first_packet, last_granule = 0, None, None
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            raise ValueError(f"no page header at byte {pos}")
        if pos + 27 > len(data):
            raise ValueError("truncated page header")
        nsegs = data[pos + 26]
        seg_table = data[pos + 27:pos + 27 + nsegs]
        body_len = sum(seg_table)
        end = pos + 27 + nsegs + body_len
        if end > len(data):
            raise ValueError("truncated page")
        page = bytearray(data[pos:end])
        stored = struct.unpack_from("<I", page, 22)[0]
        page[22:26] = b"\0\0\0\0"
        if ogg_crc(page) != stored:
            raise ValueError(f"bad page checksum at byte {pos}")
        granule = struct.unpack_from("<q", data, pos + 6)[0]
        if first_packet is None:
            first_packet = data[pos + 27 + nsegs:end]
        if granule >= 0:
            last_granule = granule
        pos = end
    if first_packet is None or first_packet[:7] != b"\x01vorbis":
        raise ValueError("not a Vorbis stream")
    channels = first_packet[11]
    rate = struct.unpack_from("<I", first_packet, 12)[0]
    return channels, rate, last_granule or 0


def decode(path, channels):
    """Samples as floats in [-1, 1], mono mix-down, through sox."""
    out = subprocess.run(["sox", path, "-t", "s16", "-e", "signed", "-b", "16", "-L", "-"],
                         capture_output=True, check=True).stdout
    pcm = array.array("h")
    pcm.frombytes(out[:len(out) - len(out) % 2])
    if sys.byteorder == "big":
        pcm.byteswap()
    if channels == 1:
        return [s / 32768.0 for s in pcm]
    return [sum(pcm[i:i + channels]) / (32768.0 * channels) for i in range(0, len(pcm), channels)]


def check_audio(entry, samples, problems):
    sid = entry["id"]
    peak = max(abs(s) for s in samples)
    rms = (sum(s * s for s in samples) / len(samples)) ** 0.5
    if peak >= PEAK_LIMIT:
        problems.append(f"{sid}: peak {peak:.3f} reaches 0 dBFS")
    if rms < SILENCE_RMS:
        problems.append(f"{sid}: practically silent (RMS {rms:.4f})")
    if entry["loop"]:
        # A click at the join shows as a step or a kink far beyond the sound's own.
        wrapped = samples[-2:] + samples[:2]
        step = abs(wrapped[2] - wrapped[1])
        kink = max(abs(wrapped[i - 1] - 2 * wrapped[i] + wrapped[i + 1]) for i in (1, 2))
        steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
        kinks = sorted(abs(a - 2 * b + c) for a, b, c in zip(samples, samples[1:], samples[2:]))
        top = int(len(steps) * 0.999)
        if step > steps[top] or kink > kinks[top]:
            problems.append(f"{sid}: the loop's end does not join its start smoothly "
                            f"(step {step:.4f}, kink {kink:.4f})")


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "..", "assets", "sounds")
    have_sox = shutil.which("sox") is not None
    problems = []
    entries = sound_ids.expected()
    for entry in entries:
        sid = entry["id"]
        path = os.path.join(folder, sid + ".ogg")
        if not os.path.isfile(path):
            problems.append(f"{sid}: no file {sid}.ogg")
            continue
        try:
            channels, rate, n = read_ogg(path)
        except ValueError as err:
            problems.append(f"{sid}: damaged OGG ({err})")
            continue
        if rate != RATE:
            problems.append(f"{sid}: {rate} Hz, expected {RATE}")
        if channels not in (1, 2):
            problems.append(f"{sid}: {channels} channels")
        secs = n / rate if rate else 0
        if not entry["min"] <= secs <= entry["max"]:
            problems.append(f"{sid}: {secs:.2f} s, expected {entry['min']}..{entry['max']} s")
        if have_sox and n > 0:
            check_audio(entry, decode(path, channels), problems)
    known = {e["id"] for e in entries}
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext in (".ogg", ".wav") and stem not in known:
            problems.append(f"{name}: not a sound the game requests")
    for p in problems:
        print(p)
    if not have_sox:
        print("sox not found: peaks, silence and loop joins not checked")
    print(f"{len(entries)} sound ids, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
