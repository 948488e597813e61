"""Small files that claim or decode to huge sizes, for the memory tests of the real game
and for bench/hostile_memory.py. Each is a few bytes to a few megabytes on disk."""
import struct

# What each case plants in the game folder, and the picture or model it replaces.
RLE_TEXTURE = "data/LaneDeck.bmp"
CLAIMING_TEXTURE = "data/LanePine.bmp"
MANY_MATERIALS_MODEL = "data/Pin.ms3d"
LONG_EFFECT = "data/sound/ButtonPicked.wav"


def _bmp(width, height, bits, compression, palette_entries, pixels):
    offset = 54 + 4 * palette_entries
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       palette_entries, 0)
    palette = b"".join(struct.pack("<4B", i, i, i, 0) for i in range(palette_entries))
    return header + info + palette + pixels


def rle8_bmp_decoding_to(side=16384):
    """A run-length picture of side x side pixels in about a kilobyte: one short run,
    then the end of the picture (the rest stays the first palette colour)."""
    return _bmp(side, side, 8, 1, 256, bytes([255, 7, 0, 0, 0, 1, 0, 0]))


def bmp_header_claiming(side=16384):
    """An uncompressed 4-bit picture whose header claims side x side pixels and whose
    pixels are missing: 118 bytes."""
    return _bmp(side, side, 4, 0, 16, b"")


def ms3d_with_materials(count=300, texture="LaneMaple.bmp"):
    """One triangle and `count` materials, all naming one picture (about 110 KB for 300)."""
    data = b"MS3D000000" + struct.pack("<i", 4)
    data += struct.pack("<H", 3)
    for x, y in ((0, 0), (1, 0), (0, 1)):
        data += struct.pack("<B3fbB", 0, x, y, 0, -1, 1)
    data += struct.pack("<H", 1) + struct.pack("<H3H", 0, 0, 1, 2) + struct.pack("<9f", *([0.0, 0.0, 1.0] * 3))
    data += struct.pack("<3f3fBB", 0, 1, 0, 0, 0, 1, 1, 0)
    data += struct.pack("<H", 1) + struct.pack("<B32sHHb", 0, b"group", 1, 0, 0)
    data += struct.pack("<H", count)
    for i in range(count):
        data += struct.pack("<32s4f4f4f4fffb128s128s", b"m%d" % i, *([0.5] * 16), 0, 1, 0, texture.encode(), b"")
    data += struct.pack("<ffi", 24, 0, 1) + struct.pack("<H", 0)
    return data


def long_wav(seconds=7200, rate=1000):
    """Unsigned 8-bit mono PCM: two hours at 1000 Hz is 7.2 MB on disk and 1.27 GB once
    decoded to the mixer's 44100 Hz stereo."""
    frames = seconds * rate
    header = b"RIFF" + struct.pack("<I", 36 + frames) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8)
    return header + b"data" + struct.pack("<I", frames) + bytes([128, 160, 128, 96]) * (frames // 4)


# name -> (path in the game folder, bytes)
def cases():
    return {
        "rle8 picture decoding to 16384 x 16384": (RLE_TEXTURE, rle8_bmp_decoding_to()),
        "118-byte header claiming 16384 x 16384": (CLAIMING_TEXTURE, bmp_header_claiming()),
        "300 materials naming one 512 x 1024 picture": (MANY_MATERIALS_MODEL, ms3d_with_materials()),
        "2-hour WAV as an effect": (LONG_EFFECT, long_wav()),
    }
