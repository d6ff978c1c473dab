#!/usr/bin/env python3
"""Writes the Wi-Fi page's layout of the default device, WifikSet.xml.

usage: make_wifi_layout.py OUT_DIR   (device/fs/Windows)

Images are those of device/art/NetWorkPage.art (0-28); texts are numbers of ie.lng.
"""
import sys
from pathlib import Path

SKIN = "NetWorkPage.QSkin"
LANG = "ie.lng"
CENTRED = 37  # DT_CENTER | DT_VCENTER | DT_SINGLELINE
WORDS = 0x11  # DT_CENTER | DT_WORDBREAK

# Keyboard geometry: keys 40 x 52 on a pitch of 44, four rows below the key text.
KEY_W, KEY_H, PITCH = 40, 52, 44
LEFT = 204
TEXT_Y, ROW_Y = 154, (212, 270, 328, 386)
DIGIT_X = (650, 694, 738)  # the digit column right of the letters


def ctrl(cid, ctype, rect, images=None, texts=None, fmt=None, font=None, weight=400, cmds=()):
    attrs = [f'id="{cid}"', f'type="{ctype}"', f'skin="{SKIN}"', 'rect="%d,%d,%d,%d"' % rect]
    if texts is not None:
        attrs.insert(3, f'lang="{LANG}"')
    if images:
        attrs.append('images="%s"' % ",".join(str(i) for i in images))
    if texts is not None:
        attrs.append(f'texts="{texts}"')
    if fmt is not None:
        attrs.append(f'format="{fmt}"')
    inner = []
    if font is not None:
        inner.append(f'    <Font face="Tahoma" height="{font}" weight="{weight}" charset="1" quality="5"/>')
    inner += [f'    <Cmd id="{c}" w="{w}" l="{l}"/>' for c, w, l in cmds]
    head = "  <Ctrl " + " ".join(attrs)
    if not inner:
        return head + "/>"
    return head + ">\n" + "\n".join(inner) + "\n  </Ctrl>"


def ltrb(left, top, width, height):
    return (left, top, left + width, top + height)


def key(cid, left, top, width=KEY_W, images=(19, 20), texts=None, font=22):
    return ctrl(cid, "button", ltrb(left, top, width, KEY_H), images=list(images), texts=texts, fmt=CENTRED,
                font=font)


def letter(ch):
    return 6238 + ord(ch) - ord("A")


def keyboard():
    out = [ctrl(6237, "picture", ltrb(200, 146, 596, 300), images=[18])]
    out.append(ctrl(6279, "label", ltrb(LEFT, TEXT_Y, 390, 44), images=[27], fmt=CENTRED, font=24))
    out.append(key(6274, 604, TEXT_Y - 4, 80, images=(21, 22), texts=33, font=18))  # back
    out.append(key(6264, DIGIT_X[1], TEXT_Y - 4))  # digit 0
    out.append(key(6278, DIGIT_X[2], TEXT_Y - 4, images=(19, 20), texts=34, font=13))  # close
    rows = ("QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM")
    for r, letters in enumerate(rows):
        x0 = LEFT + r * PITCH // 2
        for i, ch in enumerate(letters):
            out.append(key(letter(ch), x0 + i * PITCH, ROW_Y[r]))
        for d in range(3):
            out.append(key(6265 + 3 * r + d, DIGIT_X[d], ROW_Y[r]))
    y = ROW_Y[3]
    out.append(key(6277, LEFT, y, 80, images=(21, 22), texts=32, font=18))  # mode
    out.append(key(6276, 292, y, 260, images=(23, 24), texts=31, font=18))  # space
    # The symbol-only keys share the space key's place: symbol mode hides the space key.
    for i, cid in enumerate((6280, 6281, 6282, 6283, 6285, 6284)):
        out.append(key(cid, 292 + i * PITCH, y))
    out.append(key(6275, 560, y, 218, images=(25, 26), texts=30, font=22))  # OK
    return out


def layout():
    out = []
    out.append(ctrl(6161, "picture", ltrb(197, 62, 586, 342), images=[6]))
    out.append(ctrl(6164, "picture", ltrb(612, 72, 80, 250), images=[28]))
    # Five rows of 49 with a name column of 250 and a mark column of 80; the icons sit right of the rows.
    out.append(ctrl(6162, "list", ltrb(208, 70, 330, 245), images=[10000, 7, 8, 9], font=20))
    for i in range(5):
        out.append(ctrl(6180 + i, "picture", ltrb(546, 70 + 49 * i + 6, 36, 36), images=[3]))
    out.append(ctrl(6165, "button", ltrb(620, 84, 64, 64), images=[13, 14]))
    out.append(ctrl(6166, "button", ltrb(620, 246, 64, 64), images=[15, 16]))
    # Scan, connect and disconnect below the list.
    for cid, left, text in ((6168, 212, 8), (6169, 382, 9), (6197, 552, 21)):
        out.append(ctrl(cid, "button", ltrb(left, 334, 150, 56), images=[10, 11, 10, 12], texts=text,
                        fmt=CENTRED, font=22))
    out.append(ctrl(6198, "button", ltrb(250, 130, 400, 110), images=[17], texts=22, fmt=CENTRED, font=24,
                    weight=500))
    out += keyboard()
    return "<Layout>\n" + "\n".join(out) + "\n</Layout>\n"


def main():
    out_dir = Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "WifikSet.xml").write_text(layout(), encoding="utf-8")


if __name__ == "__main__":
    main()
