#!/usr/bin/env python3
"""Converts the program's PNG artwork into the files a Windows resource script takes.

    make_pictures.py OUT_DIR bmp|ico PNG...

bmp: a 24-bit bottom-up BMP per PNG (OUT_DIR/NNN.bmp), as LoadImage reads bitmaps.
ico: a one-image icon per PNG (OUT_DIR/NNN.ico), 32-bit colour with an all-opaque mask.
The PNG files are the ones the Linux program embeds, so both programs show the same pictures.
Only what the artwork uses is read: 8-bit RGB or RGBA, not interlaced.
"""

import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = [[tuple(r[x * channels : x * channels + channels]) + ((255,) if channels == 3 else ()) for x in range(width)] for r in rows]
    return width, height, pixels


def bmp(width, height, pixels):
    pad = (4 - width * 3 % 4) % 4
    body = b"".join(b"".join(bytes((p[2], p[1], p[0])) for p in row) + b"\0" * pad for row in reversed(pixels))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + body


def ico(width, height, pixels):
    colour = b"".join(b"".join(bytes((p[2], p[1], p[0], p[3])) for p in row) for row in reversed(pixels))
    mask_stride = ((width + 31) // 32) * 4
    mask = b"\0" * (mask_stride * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def main():
    out, kind, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    for path in sources:
        width, height, pixels = read_png(path)
        name = os.path.splitext(os.path.basename(path))[0]
        data = bmp(width, height, pixels) if kind == "bmp" else ico(width, height, pixels)
        target = os.path.join(out, f"{name}.{kind}")
        # Unchanged files keep their time, so windres runs only when a picture changed.
        if not os.path.exists(target) or open(target, "rb").read() != data:
            open(target, "wb").write(data)


if __name__ == "__main__":
    main()
