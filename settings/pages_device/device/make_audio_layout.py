#!/usr/bin/env python3
"""Writes the audio page's layout of the default device, Audio.xml.

usage: make_audio_layout.py OUT_DIR   (device/fs/Windows)
"""
import sys
from pathlib import Path

LEVEL_ITEMS = [0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14, 15, 16]


def upper_key(n):
    return 2 * n + 1 if n <= 3 else 2 * n + 3


def ctrl(cid, ctype, rect, images=None, texts=None, fmt=None, key=None, cmds=(), textrect=None, font=None):
    attrs = [f'id="{cid}"', f'type="{ctype}"', 'rect="%d,%d,%d,%d"' % rect]
    if images:
        attrs.append('images="%s"' % ",".join(str(i) for i in images))
    if textrect:
        attrs.append('textrect="%d,%d,%d,%d"' % textrect)
    if texts is not None:
        attrs.append(f'texts="{texts}"')
    if fmt is not None:
        attrs.append(f'format="{fmt}"')
    inner = []
    if font is not None:
        inner.append(f'    <Font face="Tahoma" height="{font}" weight="400" charset="1" quality="5"/>')
    inner += [f'    <Cmd id="{c}" w="{w}" l="{l}"/>' for c, w, l in cmds]
    if key is not None:
        inner.append(f'    <Key code="{key}" common="0"/>')
    head = "  <Ctrl " + " ".join(attrs)
    if not inner:
        return head + "/>"
    return head + ">\n" + "\n".join(inner) + "\n  </Ctrl>"


def ltrb(left, top, width, height):
    return (left, top, left + width, top + height)


def layout():
    z = (0, 0, 0, 0)
    out = []
    # Level area right of the main menu, sized so a column ends above the sound-effect row.
    out.append(ctrl(4717, "picture", ltrb(200, 60, 470, 300), images=[10000]))
    out.append(ctrl(4719, "picture", ltrb(206, 392, 594, 60), images=[10000]))
    out.append(ctrl(4832, "checkbox", ltrb(670, 83, 103, 66), images=[3, 11]))
    out.append(ctrl(4629, "button", ltrb(670, 160, 103, 66), images=[24, 23], texts=29, fmt=37, key=14))
    out.append(ctrl(4831, "checkbox", ltrb(620, 300, 153, 66), images=[10, 9], texts=30, fmt=37))
    out.append(ctrl(4670, "button", ltrb(257, 139, 284, 240), images=[29], cmds=()))
    out.append(ctrl(4671, "pointgrid", ltrb(303, 155, 200, 200)))
    # The right step button keeps clear of the grid's last column (x 503).
    for cid, left, top, key, text in ((4674, 196, 223, 30, 21), (4673, 505, 223, 29, 22),
                                      (4669, 346, 88, 28, 19), (4668, 346, 370, 27, 20)):
        r = ltrb(left, top, 105, 66)
        out.append(ctrl(cid, "button", r, images=[24, 23], texts=text, key=key, textrect=r))
    for n in LEVEL_ITEMS:
        base = 4608 + 5 * n
        # Item 0's controls are the size sources of every column.
        first = n == 0
        out.append(ctrl(base, "button", (0, 0, 42, 50) if first else z, images=[18, 17], key=upper_key(n)))
        out.append(ctrl(base + 1, "button", z, images=[21, 20], key=upper_key(n) + 1))
        out.append(ctrl(base + 2, "slider", (0, 0, 42, 110) if first else z, images=[0, 1],
                        cmds=((8, 1, 1), (9, 1, 0))))
        # Names wider than a column break onto a second line (centred, word break) in a smaller face.
        out.append(ctrl(base + 3, "label", z, texts=n + 1, fmt=0x11, font=13))
        out.append(ctrl(base + 4, "label", (0, 0, 42, 28) if first else z, fmt=37))
    # Sound-effect row: previous, name, next, then the two toggles.
    out.append(ctrl(4634, "button", ltrb(216, 392, 60, 60), images=[35, 34], key=13))
    out.append(ctrl(4635, "button", ltrb(286, 392, 200, 60), images=[30]))
    out.append(ctrl(4636, "label", ltrb(286, 392, 200, 60), fmt=37))
    out.append(ctrl(4633, "button", ltrb(496, 392, 60, 60), images=[32, 31], key=12))
    # The toggles' texts start right of their mark.
    out.append(ctrl(4628, "checkbox", ltrb(566, 395, 110, 54), images=[10, 9], texts=5, fmt=37, key=9,
                    textrect=ltrb(586, 395, 90, 54)))
    out.append(ctrl(4630, "checkbox", ltrb(682, 395, 114, 54), images=[10, 9], texts=18, fmt=37, key=10,
                    textrect=ltrb(702, 395, 94, 54)))
    return "<Layout>\n" + "\n".join(out) + "\n</Layout>\n"


def main():
    out_dir = Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "Audio.xml").write_text(layout(), encoding="utf-8")


if __name__ == "__main__":
    main()
