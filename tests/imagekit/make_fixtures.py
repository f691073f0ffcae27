#!/usr/bin/env python3
"""Writes the small image fixtures of the image kit's tests into tests/data/images/ and the fuzz seed
corpora into fuzz/imagekit/corpus/<format>/.

BMP, Targa, PCX, PNG, TIFF and WMF bytes are written by hand so that every field is exactly what the
test expects; JPEG files come from cjpeg (Debian package libjpeg-turbo-progs). Run from anywhere:
    python3 tests/imagekit/make_fixtures.py
The pictures are mirrored in tests/imagekit/reference_pictures.h; change both together.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tests", "data", "images")
CORPUS = os.path.join(ROOT, "fuzz", "imagekit", "corpus")

# The colour picture: 5x3 pixels, odd width so that row padding matters, no two rows alike so that a
# flipped picture is caught.
RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
WHITE, BLACK, GRAY = (255, 255, 255), (0, 0, 0), (128, 128, 128)
YELLOW, CYAN, MAGENTA, ORANGE = (255, 255, 0), (0, 255, 255), (255, 0, 255), (255, 128, 0)
COLOR = [
    [RED, GREEN, BLUE, WHITE, BLACK],
    [YELLOW, CYAN, MAGENTA, GRAY, ORANGE],
    [BLACK, WHITE, RED, GREEN, BLUE],
]
# Palette order used by every palette file: index = position here.
PALETTE = [BLACK, WHITE, RED, GREEN, BLUE, YELLOW, CYAN, MAGENTA, GRAY, ORANGE]
PALETTE16 = PALETTE + [(0, 0, 0)] * (16 - len(PALETTE))

# The two-colour picture: 10x2, crossing a byte boundary.
MONO = [
    [1, 0, 1, 1, 0, 0, 0, 1, 1, 0],
    [0, 1, 0, 0, 1, 1, 1, 0, 0, 1],
]

# The grey picture: 4x2 levels.
GREY = [
    [0, 64, 128, 255],
    [255, 200, 100, 10],
]

# The transparency picture: 3x1, RGBA; over white it gives blue, (255, 127, 127), white.
ALPHA = [[(0, 0, 255, 255), (255, 0, 0, 128), (10, 20, 30, 0)]]

W, H = 5, 3


def index_of(rgb):
    return PALETTE.index(rgb)


def write(name, data, corpus=None):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
    if corpus:
        folder = os.path.join(CORPUS, corpus)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# ---------------------------------------------------------------- BMP
def bmp_file(dib_header, palette_bytes, pixel_bytes):
    offset = 14 + len(dib_header) + len(palette_bytes)
    size = offset + len(pixel_bytes)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + dib_header + palette_bytes + pixel_bytes


def info_header(width, height, bpp, compression=0, image_size=0, colors=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, image_size, 2835, 2835, colors, 0)


def bmp_palette(colors, entry=4):
    out = b""
    for r, g, b in colors:
        out += bytes([b, g, r]) + (b"\0" if entry == 4 else b"")
    return out


def pad4(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def pack_bits(values, bpp):
    out = bytearray()
    per = 8 // bpp
    for i in range(0, len(values), per):
        byte = 0
        for j, v in enumerate(values[i:i + per]):
            byte |= v << (8 - bpp * (j + 1))
        out.append(byte)
    return bytes(out)


def bmp_rows(rows, encode, top_down=False):
    ordered = rows if top_down else list(reversed(rows))
    return b"".join(pad4(encode(r)) for r in ordered)


def make_bmp():
    idx = [[index_of(c) for c in row] for row in COLOR]
    write("bmp_1bit.bmp", bmp_file(info_header(10, 2, 1, colors=2), bmp_palette([BLACK, WHITE]),
                                  bmp_rows(MONO, lambda r: pack_bits(r, 1))), "bmp")
    write("bmp_4bit.bmp", bmp_file(info_header(W, H, 4, colors=16), bmp_palette(PALETTE16),
                                  bmp_rows(idx, lambda r: pack_bits(r, 4))), "bmp")
    write("bmp_8bit.bmp", bmp_file(info_header(W, H, 8, colors=len(PALETTE)), bmp_palette(PALETTE),
                                  bmp_rows(idx, bytes)), "bmp")
    write("bmp_8bit_topdown.bmp", bmp_file(info_header(W, -H, 8, colors=len(PALETTE)), bmp_palette(PALETTE),
                                          bmp_rows(idx, bytes, top_down=True)))
    rgb24 = lambda r: b"".join(bytes([b, g, r_]) for r_, g, b in r)
    write("bmp_24bit.bmp", bmp_file(info_header(W, H, 24), b"", bmp_rows(COLOR, rgb24)), "bmp")
    write("bmp_24bit_topdown.bmp", bmp_file(info_header(W, -H, 24), b"", bmp_rows(COLOR, rgb24, top_down=True)))
    # 32 bits without bit fields: the top byte is unused (here deliberately zero).
    write("bmp_32bit.bmp", bmp_file(info_header(W, H, 32), b"",
                                   bmp_rows(COLOR, lambda r: b"".join(bytes([b, g, r_, 0]) for r_, g, b in r))))
    # 16 bits 5-5-5 without bit fields.
    def rgb555(r):
        return b"".join(struct.pack("<H", ((r_ >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)) for r_, g, b in r)
    write("bmp_16bit_555.bmp", bmp_file(info_header(W, H, 16), b"", bmp_rows(COLOR, rgb555)), "bmp")
    # 16 bits 5-6-5 through BI_BITFIELDS masks after a 40-byte header.
    def rgb565(r):
        return b"".join(struct.pack("<H", ((r_ >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)) for r_, g, b in r)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    write("bmp_16bit_565_bitfields.bmp", bmp_file(info_header(W, H, 16, compression=3), masks,
                                                 bmp_rows(COLOR, rgb565)), "bmp")
    # 32 bits with an alpha mask in a V5 header (straight alpha).
    v5 = struct.pack("<IiiHHIIiiII", 124, 3, 1, 1, 32, 3, 12, 2835, 2835, 0, 0)
    v5 += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    v5 += b"BGRs" + b"\0" * 36 + b"\0" * 12 + struct.pack("<IIII", 4, 0, 0, 0)
    assert len(v5) == 124
    alpha_px = b"".join(bytes([b, g, r, a]) for r, g, b, a in ALPHA[0])
    write("bmp_32bit_v5_alpha.bmp", bmp_file(v5, b"", alpha_px), "bmp")
    # OS/2 core header, 24 bits.
    core = struct.pack("<IHHHH", 12, W, H, 1, 24)
    write("bmp_os2_24bit.bmp", bmp_file(core, b"", bmp_rows(COLOR, rgb24)))
    # RLE8: bottom line first. Runs, a literal run, end-of-line codes, end of bitmap.
    rle8 = b""
    for row in reversed(idx):
        # The first two pixels as a run each (run length 1), the rest as a literal run of 3 (padded).
        rle8 += bytes([1, row[0], 1, row[1]]) + bytes([0, 3]) + bytes(row[2:5]) + b"\0" + bytes([0, 0])
    rle8 += bytes([0, 1])
    write("bmp_rle8.bmp", bmp_file(info_header(W, H, 8, compression=1, image_size=len(rle8), colors=len(PALETTE)),
                                  bmp_palette(PALETTE), rle8), "bmp")
    # RLE4 of a 6x2 picture: a run of two alternating colours, then a literal of 4 nibbles.
    rle4_rows = [[2, 3, 2, 3, 4, 5], [1, 1, 1, 1, 1, 1]]  # top row, bottom row (palette indices)
    rle4 = bytes([6, 0x11, 0, 0])  # bottom line: six white
    rle4 += bytes([2, 0x23, 0, 4, 0x23, 0x45, 0, 0])  # top line: run "2 3", literal "2 3 4 5"
    rle4 += bytes([0, 1])
    write("bmp_rle4.bmp", bmp_file(info_header(6, 2, 4, compression=2, image_size=len(rle4), colors=16),
                                  bmp_palette(PALETTE16), rle4), "bmp")
    # RLE8 that moves with a delta and ends early: the skipped pixels are white.
    rle8_delta = bytes([2, index_of(RED), 0, 2, 1, 1, 1, index_of(BLUE), 0, 1])
    write("bmp_rle8_delta.bmp", bmp_file(info_header(4, 2, 8, compression=1, image_size=len(rle8_delta),
                                                     colors=len(PALETTE)), bmp_palette(PALETTE), rle8_delta))
    return rle4_rows


# ---------------------------------------------------------------- Targa
def tga_header(image_type, width, height, bits, descriptor, cmap_type=0, cmap_len=0, cmap_bits=0, id_len=0):
    return struct.pack("<BBBHHBHHHHBB", id_len, cmap_type, image_type, 0, cmap_len, cmap_bits, 0, 0, width, height,
                       bits, descriptor)


def tga_rle(pixels, bpp):
    """Encodes a flat list of pixel byte strings: runs for repeats, raw packets otherwise."""
    out = b""
    i = 0
    while i < len(pixels):
        run = 1
        while i + run < len(pixels) and run < 128 and pixels[i + run] == pixels[i]:
            run += 1
        if run > 1:
            out += bytes([0x80 | (run - 1)]) + pixels[i]
            i += run
        else:
            raw = [pixels[i]]
            i += 1
            while i < len(pixels) and len(raw) < 128 and (i + 1 >= len(pixels) or pixels[i + 1] != pixels[i]):
                raw.append(pixels[i])
                i += 1
            out += bytes([len(raw) - 1]) + b"".join(raw)
    return out


def make_tga():
    bgr = lambda c: bytes([c[2], c[1], c[0]])
    bottom_up = [c for row in reversed(COLOR) for c in row]
    top_down = [c for row in COLOR for c in row]
    cmap = b"".join(bgr(c) for c in PALETTE)
    ident = b"quorvel"
    write("tga_colormapped.tga", tga_header(1, W, H, 8, 0, 1, len(PALETTE), 24, len(ident)) + ident + cmap +
          bytes(index_of(c) for c in bottom_up), "tga")
    write("tga_colormapped_rle.tga", tga_header(9, W, H, 8, 0x20, 1, len(PALETTE), 24) + cmap +
          tga_rle([bytes([index_of(c)]) for c in top_down], 1), "tga")
    write("tga_truecolor24.tga", tga_header(2, W, H, 24, 0) + b"".join(bgr(c) for c in bottom_up), "tga")
    write("tga_truecolor24_topdown.tga", tga_header(2, W, H, 24, 0x20) + b"".join(bgr(c) for c in top_down))
    write("tga_truecolor24_rle.tga", tga_header(10, W, H, 24, 0) + tga_rle([bgr(c) for c in bottom_up], 3), "tga")
    # Right-to-left, top-down: each stored row is mirrored.
    mirrored = [c for row in COLOR for c in reversed(row)]
    write("tga_truecolor24_right_to_left.tga", tga_header(2, W, H, 24, 0x30) + b"".join(bgr(c) for c in mirrored))
    rgb15 = lambda c: struct.pack("<H", ((c[0] >> 3) << 10) | ((c[1] >> 3) << 5) | (c[2] >> 3))
    write("tga_truecolor16.tga", tga_header(2, W, H, 16, 0) + b"".join(rgb15(c) for c in bottom_up), "tga")
    # 32 bits with 8 alpha bits, RLE, top-down.
    bgra = [bytes([b, g, r, a]) for r, g, b, a in ALPHA[0]]
    write("tga_truecolor32_alpha_rle.tga", tga_header(10, 3, 1, 32, 0x28) + tga_rle(bgra, 4), "tga")
    grey_bottom_up = [v for row in reversed(GREY) for v in row]
    write("tga_grey.tga", tga_header(3, 4, 2, 8, 0) + bytes(grey_bottom_up), "tga")
    write("tga_grey_rle.tga", tga_header(11, 4, 2, 8, 0) + tga_rle([bytes([v]) for v in grey_bottom_up], 1), "tga")


# ---------------------------------------------------------------- PCX
def pcx_header(bits, planes, width, height, bytes_per_line, ega=None, palette_info=1, version=5):
    ega = ega or [(0, 0, 0)] * 16
    h = struct.pack("<BBBBHHHHHH", 0x0A, version, 1, bits, 0, 0, width - 1, height - 1, 72, 72)
    h += b"".join(bytes(c) for c in ega)
    h += b"\0" + bytes([planes]) + struct.pack("<HH", bytes_per_line, palette_info)
    return h + b"\0" * (128 - len(h))


def pcx_rle(line):
    out = b""
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and run < 63 and line[i + run] == line[i]:
            run += 1
        if run > 1 or line[i] >= 0xC0:
            out += bytes([0xC0 | run, line[i]])
        else:
            out += bytes([line[i]])
        i += run
    return out


def make_pcx():
    idx = [[index_of(c) for c in row] for row in COLOR]
    # 1 bit, 1 plane, two bytes per line.
    data = b"".join(pcx_rle(pack_bits(r, 1)) for r in MONO)
    write("pcx_1bit.pcx", pcx_header(1, 1, 10, 2, 2) + data, "pcx")
    # 4 one-bit planes (EGA): plane p holds bit p of each index. One byte per plane line (5 pixels), padded to 2.
    data = b""
    for row in idx:
        line = b""
        for p in range(4):
            line += pack_bits([(v >> p) & 1 for v in row], 1) + b"\0"
        data += pcx_rle(line)
    write("pcx_4bit_planes.pcx", pcx_header(1, 4, W, H, 2, ega=PALETTE16) + data, "pcx")
    # 4 bits in one plane.
    data = b"".join(pcx_rle(pack_bits(r, 4) + b"\0") for r in idx)
    write("pcx_4bit_packed.pcx", pcx_header(4, 1, W, H, 4, ega=PALETTE16) + data)
    # 8 bits with the 256-colour palette at the end; a long run crosses into the padding byte.
    data = b"".join(pcx_rle(bytes(r) + b"\0") for r in idx)
    vga = b"".join(bytes(c) for c in PALETTE) + b"\0" * (768 - 3 * len(PALETTE))
    write("pcx_8bit.pcx", pcx_header(8, 1, W, H, 6) + data + b"\x0c" + vga, "pcx")
    # 8 bits, 3 planes: a line holds the red, green, then blue plane.
    data = b""
    for row in COLOR:
        line = b"".join(bytes(c[k] for c in row) + b"\0" for k in range(3))
        data += pcx_rle(line)
    write("pcx_24bit.pcx", pcx_header(8, 3, W, H, 6) + data, "pcx")
    # 8 bits, 4 planes: red, green, blue and alpha planes.
    line = b"".join(bytes(p[k] for p in ALPHA[0]) + b"\0" for k in range(4))
    write("pcx_32bit_alpha.pcx", pcx_header(8, 4, 3, 1, 4) + pcx_rle(line))
    # 8-bit grey without a palette, marked grey in the header.
    data = b"".join(pcx_rle(bytes(r)) for r in GREY)
    write("pcx_8bit_grey.pcx", pcx_header(8, 1, 4, 2, 4, palette_info=2) + data)


# ---------------------------------------------------------------- PNG
def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_file(width, height, bit_depth, color_type, rows, extra=b"", interlace=0):
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra + png_chunk(b"IDAT", zlib.compress(raw, 9)) +
            png_chunk(b"IEND", b""))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png_adam7(width, height, pixel_rows):
    """Filter-0 scanlines of the seven Adam7 passes of an 8-bit RGB picture."""
    raw = b""
    for x0, y0, dx, dy in ADAM7:
        for y in range(y0, height, dy):
            line = b"".join(bytes(pixel_rows[y][x]) for x in range(x0, width, dx))
            if line:
                raw += b"\0" + line
    return raw


def make_png():
    rgb_rows = [b"".join(bytes(c) for c in row) for row in COLOR]
    write("png_rgb.png", png_file(W, H, 8, 2, rgb_rows), "png")
    rgb16_rows = [b"".join(struct.pack(">HHH", *(v * 257 for v in c)) for c in row) for row in COLOR]
    write("png_rgb16.png", png_file(W, H, 16, 2, rgb16_rows), "png")
    plte = png_chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    write("png_palette.png", png_file(W, H, 8, 3, [bytes(index_of(c) for c in row) for row in COLOR], plte), "png")
    write("png_grey.png", png_file(4, 2, 8, 0, [bytes(r) for r in GREY]), "png")
    write("png_grey_1bit.png", png_file(10, 2, 1, 0, [pack_bits(r, 1) for r in MONO]))
    rgba_rows = [b"".join(bytes(p) for p in ALPHA[0])]
    write("png_rgba.png", png_file(3, 1, 8, 6, rgba_rows), "png")
    # The same transparency through a palette and tRNS.
    plte_a = png_chunk(b"PLTE", bytes([0, 0, 255, 255, 0, 0, 10, 20, 30]))
    trns = png_chunk(b"tRNS", bytes([255, 128, 0]))
    write("png_palette_trns.png", png_file(3, 1, 8, 3, [bytes([0, 1, 2])], plte_a + trns))
    ihdr = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 1)
    interlaced = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) +
                  png_chunk(b"IDAT", zlib.compress(png_adam7(W, H, COLOR), 9)) + png_chunk(b"IEND", b""))
    write("png_interlaced.png", interlaced, "png")


# ---------------------------------------------------------------- TIFF
def tiff_file(width, height, samples, bits, photometric, strips, little=True, compression=1, extra_samples=None,
              colormap=None):
    """One image, one strip per entry of `strips` (already compressed), uncompressed or PackBits."""
    e = "<" if little else ">"
    rows_per_strip = height // len(strips)
    entries = []
    blobs = []  # (tag, bytes) stored after the directory

    def add(tag, kind, values):
        entries.append((tag, kind, values))

    add(256, 3, [width])
    add(257, 3, [height])
    add(258, 3, [bits] * samples)
    add(259, 3, [compression])
    add(262, 3, [photometric])
    add(273, 4, None)  # strip offsets, filled below
    add(277, 3, [samples])
    add(278, 3, [rows_per_strip])
    add(279, 4, [len(s) for s in strips])
    add(284, 3, [1])
    if colormap:
        add(320, 3, colormap)
    if extra_samples:
        add(338, 3, extra_samples)
    entries.sort(key=lambda t: t[0])
    size_of = {3: 2, 4: 4}
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    data_offset = ifd_offset + ifd_size
    # Values that do not fit in 4 bytes go after the directory, then the strips.
    out_values = b""
    value_offsets = {}
    for tag, kind, values in entries:
        if values is not None and len(values) * size_of[kind] > 4:
            value_offsets[tag] = data_offset + len(out_values)
            out_values += b"".join(struct.pack(e + ("H" if kind == 3 else "I"), v) for v in values)
            if len(out_values) % 2:
                out_values += b"\0"
    strip_base = data_offset + len(out_values)
    strip_offsets = []
    pos = strip_base
    for s in strips:
        strip_offsets.append(pos)
        pos += len(s)
    if len(strip_offsets) * 4 > 4:
        value_offsets[273] = pos
    ifd = struct.pack(e + "H", len(entries))
    for tag, kind, values in entries:
        if tag == 273:
            values = strip_offsets
        count = len(values)
        if tag in value_offsets:
            field = struct.pack(e + "I", value_offsets[tag])
        else:
            field = b"".join(struct.pack(e + ("H" if kind == 3 else "I"), v) for v in values)
            field += b"\0" * (4 - len(field))
        ifd += struct.pack(e + "HHI", tag, kind, count) + field
    ifd += struct.pack(e + "I", 0)
    header = (b"II" if little else b"MM") + struct.pack(e + "HI", 42, ifd_offset)
    tail = b"".join(struct.pack(e + "I", o) for o in strip_offsets) if 273 in value_offsets else b""
    return header + ifd + out_values + b"".join(strips) + tail


def packbits(data):
    """Literal packets only, except for runs of three or more."""
    out = b""
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 128 and data[i + run] == data[i]:
            run += 1
        if run >= 3:
            out += bytes([257 - run, data[i]])
            i += run
        else:
            j = i
            while j < len(data) and j - i < 128:
                if j + 2 < len(data) and data[j] == data[j + 1] == data[j + 2]:
                    break
                j += 1
            out += bytes([j - i - 1]) + data[i:j]
            i = j
    return out


def make_tiff():
    rgb = b"".join(bytes(c) for row in COLOR for c in row)
    write("tiff_rgb_le.tif", tiff_file(W, H, 3, 8, 2, [rgb]), "tiff")
    write("tiff_rgb_be.tif", tiff_file(W, H, 3, 8, 2, [rgb], little=False), "tiff")
    rows = [b"".join(bytes(c) for c in row) for row in COLOR]
    write("tiff_packbits_strips.tif", tiff_file(W, H, 3, 8, 2, [packbits(r) for r in rows], compression=32773),
          "tiff")
    # Unassociated alpha (extra sample 2).
    rgba = b"".join(bytes(p) for p in ALPHA[0])
    write("tiff_rgba.tif", tiff_file(3, 1, 4, 8, 2, [rgba], extra_samples=[2]), "tiff")
    write("tiff_grey.tif", tiff_file(4, 2, 1, 8, 1, [bytes(v for row in GREY for v in row)]))
    cmap = [c[0] * 257 for c in PALETTE16] + [c[1] * 257 for c in PALETTE16] + [c[2] * 257 for c in PALETTE16]
    packed = b"".join(pack_bits([index_of(c) for c in row], 4) for row in COLOR)
    write("tiff_palette4.tif", tiff_file(W, H, 1, 4, 3, [packed], colormap=cmap), "tiff")


# ---------------------------------------------------------------- JPEG
# 16x16 in four flat 8x8 quadrants, so that each block is one colour and JPEG keeps it nearly exact.
QUADRANTS = [[RED, GREEN], [BLUE, WHITE]]


def ppm(width, height, pixel):
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(
        bytes(pixel(x, y)) for y in range(height) for x in range(width))


def make_jpeg():
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "q.ppm")
        with open(src, "wb") as f:
            f.write(ppm(16, 16, lambda x, y: QUADRANTS[y // 8][x // 8]))
        grey = os.path.join(tmp, "g.pgm")
        with open(grey, "wb") as f:
            f.write(b"P5\n16 8\n255\n" + bytes(60 if x < 8 else 200 for y in range(8) for x in range(16)))
        for name, args, source, corpus in [
            ("jpeg_baseline.jpg", ["-quality", "95", "-sample", "1x1"], src, "jpeg"),
            ("jpeg_subsampled.jpg", ["-quality", "95"], src, None),
            ("jpeg_progressive.jpg", ["-quality", "95", "-sample", "1x1", "-progressive"], src, "jpeg"),
            ("jpeg_restart.jpg", ["-quality", "95", "-restart", "1B", "-optimize"], src, "jpeg"),
            ("jpeg_grey.jpg", ["-quality", "95"], grey, "jpeg"),
        ]:
            data = subprocess.run(["cjpeg"] + args + [source], check=True, capture_output=True).stdout
            write(name, data, corpus)


# ---------------------------------------------------------------- WMF
def wmf_record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<h", w) for w in words)


def wmf_body():
    """A 100x50 drawing: a red rectangle over the left half, a blue one in the top right corner, and
    white (nothing) in the bottom right corner."""
    def brush(rgb):
        # CreateBrushIndirect: solid style 0, COLORREF 0x00BBGGRR, hatch 0.
        return struct.pack("<IHHBBBBH", 7, 0x02FC, 0, rgb[0], rgb[1], rgb[2], 0, 0)
    records = [
        wmf_record(0x020B, 0, 0),  # SetWindowOrg(y, x)
        wmf_record(0x020C, 50, 100),  # SetWindowExt(y, x)
        brush(RED),  # object 0
        wmf_record(0x02FA, 5, 0, 0, 0, 0),  # CreatePenIndirect: null pen, object 1
        wmf_record(0x012D, 1),  # SelectObject(pen)
        wmf_record(0x012D, 0),  # SelectObject(red brush)
        wmf_record(0x041B, 50, 50, 0, 0),  # Rectangle(bottom, right, top, left)
        wmf_record(0x01F0, 0),  # DeleteObject(red brush): slot 0 is free again
        brush(BLUE),  # object 0
        wmf_record(0x012D, 0),
        wmf_record(0x041B, 25, 100, 0, 60),
        wmf_record(0x0000),  # end of file
    ]
    body = b"".join(records)
    max_record = max(len(r) for r in records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 2, max_record, 0)
    return header + body


def make_wmf():
    body = wmf_body()
    # Placeable header: key, handle, bounding box (0, 0, 100, 50), 96 units per inch: 100x50 pixels at 96 dpi.
    words = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 100, 50, 96, 0)
    checksum = 0
    for i in range(0, len(words), 2):
        checksum ^= struct.unpack("<H", words[i:i + 2])[0]
    write("wmf_placeable.wmf", words + struct.pack("<H", checksum) + body, "wmf")
    write("wmf_standard.wmf", body, "wmf")


def main():
    os.makedirs(OUT, exist_ok=True)
    for fmt in ["bmp", "tga", "pcx", "png", "tiff", "jpeg", "wmf"]:
        shutil.rmtree(os.path.join(CORPUS, fmt), ignore_errors=True)
    make_bmp()
    make_tga()
    make_pcx()
    make_png()
    make_tiff()
    make_jpeg()
    make_wmf()


if __name__ == "__main__":
    main()
