#!/usr/bin/env python3
"""Writes the binary fixtures of the asset loader tests (pictures and sounds with known contents).

Run from this folder: python3 make_fixtures.py. The OGG fixture needs oggenc (Debian: vorbis-tools).
The files are committed; the tests do not run this.
"""
import math
import os
import struct
import subprocess
import zlib


def png(path, width, height, colour_type, rows):
    """rows: list of byte strings, one a row, already in the colour type's layout."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def wav16(path, rate, channels, frames):
    """frames: list of tuples of ints, one value a channel."""
    data = b"".join(struct.pack("<" + "h" * channels, *frame) for frame in frames)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * 2, channels * 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    for folder in ("Sprites", "Sounds", "TreeSprites"):
        os.makedirs(folder, exist_ok=True)
    # 3 x 2 RGBA: red, green, blue / white, half-transparent grey, clear black.
    png("Sprites/Checker.png", 3, 2, 6, [
        bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255]),
        bytes([255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0]),
    ])
    # 2 x 2 grey without alpha: stb_image expands it to RGBA.
    png("Sprites/Grey.png", 2, 2, 0, [bytes([0, 64]), bytes([128, 255])])
    # The model's picture of the data asset tests.
    png("TreeSprites/PrefabTree_07.png", 4, 4, 6, [bytes([0, 160, 0, 255] * 4)] * 4)

    # 0.1 s of 8000 Hz stereo: a ramp on the left, its negative on the right.
    wav16("Sounds/Ramp.wav", 8000, 2, [(i * 40, -i * 40) for i in range(800)])

    # 0.5 s of 22050 Hz mono sine through oggenc.
    tone = [(int(12000 * math.sin(2 * math.pi * 440 * i / 22050)),) for i in range(11025)]
    wav16("Sounds/tone_source.wav", 22050, 1, tone)
    subprocess.run(["oggenc", "--quiet", "-q", "0", "-o", "Sounds/Tone.ogg", "Sounds/tone_source.wav"], check=True)
    os.remove("Sounds/tone_source.wav")


if __name__ == "__main__":
    main()
