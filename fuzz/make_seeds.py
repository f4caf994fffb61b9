#!/usr/bin/env python3
"""Writes the small seed inputs of the archive, image and INI fuzz targets into fuzz/corpus/.

The seeds are committed; run this only to make them again:
    fuzz/make_seeds.py [--pbxpack build/tools/pbxpack/pbxpack] [--levelc build/tools/levelc/levelc]
With --pbxpack one cabinet also comes from our own packer, with --levelc one level file from
the level compiler, and where the ffmpeg tool is installed one JPEG from it.
"""
import argparse
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def write(group, name, data):
    os.makedirs(os.path.join(CORPUS, group), exist_ok=True)
    with open(os.path.join(CORPUS, group, name), "wb") as f:
        f.write(data)


# ---- cabinets: the plain form; the target scrambles them as the packer does ----

DOS_DATE = ((2024 - 1980) << 9) | (5 << 5) | 1  # 1 May 2024
DOS_TIME = (12 << 11) | (30 << 5)               # 12:30:00


def cabinet(folders):
    """folders: list of (compression, [(name, bytes, attributes)], blocks) where blocks is a
    function from the folder's whole uncompressed bytes to a list of (stored, size) blocks."""
    header_size = 36
    folder_size = 8 * len(folders)
    files = []
    for index, (_, members, _) in enumerate(folders):
        offset = 0
        for name, data, attributes in members:
            files.append(struct.pack("<IIHHHH", len(data), offset, index, DOS_DATE, DOS_TIME,
                                     attributes) + name.encode() + b"\0")
            offset += len(data)
    files_bytes = b"".join(files)
    data_start = header_size + folder_size + len(files_bytes)
    folder_entries = []
    data_parts = []
    position = data_start
    for compression, members, blocks in folders:
        whole = b"".join(d for _, d, _ in members)
        entries = [struct.pack("<IHH", 0, len(stored), size) + stored for stored, size in
                   blocks(whole)]
        folder_entries.append(struct.pack("<IHH", position, len(entries), compression))
        for e in entries:
            data_parts.append(e)
            position += len(e)
    body = b"".join(folder_entries) + files_bytes + b"".join(data_parts)
    total = header_size + len(body)
    count = sum(len(m) for _, m, _ in folders)
    head = struct.pack("<4sIIIIIBBHHHHH", b"MSCF", 0, total, 0, header_size + folder_size, 0, 3,
                       1, len(folders), count, 0, 0x1234, 0)
    return head + body


def stored_blocks(whole):
    return [(whole[i:i + 32768], len(whole[i:i + 32768])) for i in range(0, len(whole), 32768)]


def mszip_blocks(whole):
    # Each block is "CK" and a finished deflate stream whose history is the block before.
    out = []
    for i in range(0, len(whole), 32768):
        chunk = whole[i:i + 32768]
        history = whole[max(0, i - 32768):i]
        compressor = (zlib.compressobj(9, zlib.DEFLATED, -15, zdict=history) if history else
                      zlib.compressobj(9, zlib.DEFLATED, -15))
        out.append((b"CK" + compressor.compress(chunk) + compressor.flush(), len(chunk)))
    return out


def make_archives(pbxpack):
    picture = bytes(range(256)) * 3
    members = [("bg.vmg", b"a background picture\n" * 4, 0x20),
               ("enemy\\tex00050.vmg", picture, 0x21),
               ("collectable\\deep\\tex03000.vmg", b"\x00\xff\x64" * 40, 0x01)]
    write("archive", "stored.cab", cabinet([(0, members, stored_blocks)]))
    write("archive", "mszip.cab", cabinet([(1, members, mszip_blocks)]))
    write("archive", "two_folders.cab", cabinet([(0, members[:1], stored_blocks),
                                                 (1, members[1:], mszip_blocks)]))
    write("archive", "empty_member.cab", cabinet([(0, [("empty.vmg", b"", 0x20)],
                                                   lambda whole: [(b"", 0)])]))
    if pbxpack:
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "in", "parallax"))
            with open(os.path.join(tmp, "in", "bg.vmg"), "wb") as f:
                f.write(b"\x89PNG fake picture " * 20)
            with open(os.path.join(tmp, "in", "parallax", "tex02800.vmg"), "wb") as f:
                f.write(bytes(range(200)))
            out = os.path.join(tmp, "packed.cab")
            subprocess.run([pbxpack, "--plain", os.path.join(tmp, "in"), out], check=True)
            with open(out, "rb") as f:
                write("archive", "pbxpack.cab", f.read())


# ---- pictures ----

def bmp(width, height, bits, pixels_bottom_up, palette=b"", compression=0, core=False):
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                           len(pixels_bottom_up), 2835, 2835, len(palette) // 4, 0)
    offset = 14 + len(info) + len(palette)
    size = offset + len(pixels_bottom_up)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + info + palette + pixels_bottom_up


def png(width, height, colour_type, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def dds(width, height, pixel_format, data, mips=1):
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | (0x20000 if mips > 1 else 0)
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, flags, height, width, 0, 0, mips)
    header += b"\0" * 44
    header += pixel_format
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    return header + data


def fourcc(code):
    return struct.pack("<II4sIIIII", 32, 0x4, code, 0, 0, 0, 0, 0)


def rgb_format(bits, r, g, b, a):
    return struct.pack("<IIIIIIII", 32, 0x40 | (0x1 if a else 0), 0, bits, r, g, b, a)


def make_images():
    # 24-bit, rows padded to four bytes, bottom row first; the top-left pixel is the colour key.
    row = b"\x64\xff\x00" + b"\x00\x00\xff" + b"\0\0"
    write("image", "rgb24.bmp", bmp(2, 2, 24, row + row))
    write("image", "argb32.bmp", bmp(2, 2, 32, b"\x64\xff\x00\xff\x10\x20\x30\x80" * 2))
    palette = b"\x00\x00\x00\x00" + b"\x64\xff\x00\x00"
    write("image", "indexed8.bmp", bmp(4, 2, 8, bytes([0, 1, 0, 1, 1, 0, 1, 0]), palette))
    rle = bytes([4, 1, 0, 0, 2, 0, 2, 1, 0, 0, 0, 1])  # runs, end of line, end of bitmap
    write("image", "rle8.bmp", bmp(4, 2, 8, rle, palette, compression=1))
    write("image", "core24.bmp", bmp(2, 2, 24, row + row, core=True))
    write("image", "rgba.png", png(2, 2, 6, [b"\x00\xff\x64\xff\xff\x00\x00\x80"] * 2))
    write("image", "rgb.png", png(3, 1, 2, [b"\x00\xff\x64\x10\x20\x30\xff\xff\xff"]))
    block = b"\x00\xf8\x1f\x00" + b"\xe4\xe4\xe4\xe4"  # two colours, a pattern of indices
    write("image", "dxt1.dds", dds(4, 4, fourcc(b"DXT1"), block))
    write("image", "dxt3.dds", dds(4, 4, fourcc(b"DXT3"), b"\xff" * 8 + block))
    write("image", "dxt5.dds", dds(8, 4, fourcc(b"DXT5"),
                                   (b"\xff\x00" + b"\x49\x92\x24\x49\x92\x24" + block) * 2, mips=2))
    write("image", "a8r8g8b8.dds", dds(2, 2, rgb_format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                       b"\x64\xff\x00\xff\x01\x02\x03\x80" * 2))
    write("image", "r5g6b5.dds", dds(2, 2, rgb_format(16, 0xF800, 0x07E0, 0x001F, 0),
                                     b"\x1f\x00\xe0\x07\x00\xf8\xff\xff"))
    write("image", "a1r5g5b5.dds", dds(2, 2, rgb_format(16, 0x7C00, 0x03E0, 0x001F, 0x8000),
                                       b"\x1f\x80\xe0\x03\x00\xfc\xff\x7f"))
    write("image", "r8g8b8.dds", dds(2, 1, rgb_format(24, 0xFF0000, 0xFF00, 0xFF, 0),
                                     b"\x64\xff\x00\x01\x02\x03"))
    if shutil.which("ffmpeg"):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "small.jpg")
            subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                            "color=c=0x00ff64:s=16x8", "-frames:v", "1", "-q:v", "10", out],
                           check=True)
            with open(out, "rb") as f:
                write("image", "small.jpg", f.read())


def make_ini():
    write("ini", "plain.ini", b"[Dada]\nD3D=1\n")
    write("ini", "spaced.ini", b"; settings\r\n[ dada ]\r\n  d3d = \"0\"  \r\n# end\r\n")
    write("ini", "sections.ini",
          b"Dada=D3D\n[Other]\nD3D=5\n[Dada]\nname=\"quoted value\"\nD3D=-2147483649\nD3D=7\n")
    write("ini", "broken.ini", b"[Dada\nD3D\n=3\n[Dada]\nD3D=x12\n")


def make_settings():
    write("settings", "defaults.ini",
          b"[audio]\nmusic = 100\neffects = 100\n\n[video]\nfullscreen = 1\nscaling = sharp\n\n"
          b"[keys]\nleft = Left\nright = Right\nup = Up\ndown = Down\nthrow = Left Ctrl\n"
          b"kick = Z\npause = Escape\n")
    write("settings", "changed.ini",
          b"\xef\xbb\xbf; mine\r\n[Audio]\r\nmusic = 0\r\neffects=55\r\n[video]\r\nscaling = Smooth\r\n"
          b"[keys]\r\nthrow = Z\r\nkick = Keypad 8\r\nup = Space\r\n")
    write("settings", "broken.ini",
          b"music = 5\n[keys]\nleft = A\nright = A\nup = Return\n[audio\nmusic = 101\n[x]\ny = 1\n")


def make_level(levelc):
    source = """level 2
ground forest.ground.long x=0 y=2745 width=1200
savepoint forest.savepoint x=600 y=2625
door forest.door.gold x=1000 y=2585 key=1
item forest.item.key.gold x=500 y=2700 key=1
item forest.item.coin x=300 y=2700
item forest.item.exit x=1100 y=2700
enemy forest.enemy.walker x=800 y=2665
enemy forest.enemy.attacker x=900 y=2645
parallax forest.near.tree x=100 y=2200 layer=3 sway=20
cover forest.cover.bush x=200 y=2640
"""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "level2.lvl")
        out = os.path.join(tmp, "level2.dat")
        with open(src, "w") as f:
            f.write(source)
        subprocess.run([levelc, src, out], check=True)
        with open(out, "rb") as f:
            write("level_file", "compiled.dat", f.read())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pbxpack")
    parser.add_argument("--levelc")
    args = parser.parse_args()
    make_archives(args.pbxpack)
    make_images()
    make_ini()
    make_settings()
    if args.levelc:
        make_level(args.levelc)


if __name__ == "__main__":
    main()
