#!/usr/bin/env python3
"""Builds the tip strip's default skin HintStrip.QSkin: one plain PNG per image index the page uses.

usage: make_skin.py QSKIN_TOOL OUT.QSkin
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# index: (name, width, height, colour)
USED = {
    23: ("icon_status0", 38, 62, (0x30, 0x90, 0xE0)),
    24: ("icon_status4", 38, 62, (0x30, 0xC0, 0x60)),
    25: ("icon_status5", 38, 62, (0xE0, 0xA0, 0x30)),
    29: ("caption_item16", 42, 42, (0xC0, 0xC0, 0xC0)),
    30: ("check_off", 49, 67, (0x50, 0x50, 0x50)),
    34: ("icon_status6", 38, 62, (0xA0, 0x40, 0xC0)),
    39: ("tip_background", 461, 67, (0x20, 0x20, 0x28)),
    50: ("check_on", 49, 67, (0x40, 0xB0, 0x40)),
    54: ("icon_status1", 38, 62, (0xE0, 0x40, 0x40)),
    56: ("caption_item15", 42, 42, (0xC0, 0xC0, 0xC0)),
    62: ("caption_volume", 42, 42, (0xF0, 0xF0, 0xF0)),
    63: ("icon_status3", 38, 62, (0x40, 0xE0, 0xE0)),
    64: ("slider_track", 280, 67, (0x60, 0x60, 0x70)),
    65: ("slider_thumb", 20, 67, (0xF0, 0xF0, 0xF0)),
    67: ("icon_status2", 38, 62, (0xE0, 0xE0, 0x40)),
    # The bluetooth call tip.
    31: ("call_background", 474, 277, (0x20, 0x28, 0x30)),
    40: ("call_key_left_a", 161, 80, (0x50, 0x70, 0xA0)),
    41: ("call_key_left_b", 161, 80, (0x30, 0x50, 0x80)),
    45: ("call_tip_a", 58, 40, (0x80, 0x80, 0x90)),
    46: ("call_tip_b", 58, 40, (0x60, 0x60, 0x70)),
    47: ("call_key_centre_a", 181, 85, (0x40, 0xB0, 0x40)),
    48: ("call_key_centre_b", 181, 85, (0x20, 0x80, 0x20)),
    51: ("call_key_right_a", 161, 80, (0xD0, 0x40, 0x40)),
    52: ("call_key_right_b", 161, 80, (0xA0, 0x20, 0x20)),
    # The media source tip.
    66: ("media_background", 461, 67, (0x28, 0x20, 0x20)),
}
COUNT = 68


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    raw = zlib.compress(row * height, 9)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def main():
    tool, out = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        args = [tool, "pack", out]
        for index in range(COUNT):
            name, w, h, rgb = USED.get(index, ("unused%02d" % index, 1, 1, (0, 0, 0)))
            path = os.path.join(tmp, "%02d.png" % index)
            with open(path, "wb") as f:
                f.write(png(w, h, rgb))
            args.append("%s=%s" % (name, path))
        subprocess.run(args, check=True)


if __name__ == "__main__":
    main()
