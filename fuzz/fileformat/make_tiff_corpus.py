#!/usr/bin/python3
"""Seeds for TiffCodecsFuzz: small strips of each compression with the 7-byte header the target
reads (see TiffCodecsFuzz.cpp). Usage: make_tiff_corpus.py <corpus folder>"""
import os
import sys
import zlib


def header(selector, flags, samples, width, factors, rows):
    return bytes([selector, flags, samples - 1, width & 0xFF, width >> 8, factors, rows - 1])


def packbits(data):
    out = bytearray()
    for i in range(0, len(data), 128):
        chunk = data[i:i + 128]
        out += bytes([len(chunk) - 1]) + chunk
    return bytes(out)


def lzw_codes(codes):
    """9-bit codes, most significant bit first."""
    bits = ''.join(format(c, '09b') for c in codes)
    bits += '0' * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def code_bits(text):
    """Fax codes written as '0'/'1' text (spaces ignored), most significant bit first."""
    bits = text.replace(' ', '')
    bits += '0' * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    row = bytes(range(0, 240, 8))  # 30 bytes
    strip = row * 4
    seeds = {
        'plain': header(0, 0x10, 3, 10, 0, 4) + strip,
        'plain_lsb2msb_mm16': header(0, 0x23, 1, 15, 0, 4) + strip,
        'lzw': header(1, 0x10, 1, 4, 0, 2) + lzw_codes([256, 65, 66, 258, 259, 67, 68, 257]),
        'lzw_old': header(1, 0x10, 1, 3, 0, 1) + bytes([0x00, 0x83, 0x04, 0x0C, 0x10]),
        'zip': header(2, 0x10, 3, 10, 0, 4) + zlib.compress(strip),
        'zip_tiles': header(4, 0x14, 1, 30, 0, 4) + zlib.compress(strip),
        'packbits': header(3, 0x10, 1, 30, 0, 4) + packbits(strip),
        'ycbcr_2x2': header(0x80, 0x10, 3, 5, 0x05, 2) + bytes(range(18)),
        'thunderscan': header(5, 0x40, 1, 8, 0, 2) + bytes([0xC7, 0x03, 0x03, 0xC1, 0xC5, 0x8F, 0xA1, 0x56]),
        'logl': header(0x86, 0x20, 1, 4, 0, 1) + bytes([4, 0, 0x40, 0x3E, 0x80, 0x82, 0, 0x82, 0]),
        'logluv': header(6, 0x20, 3, 2, 0, 1) + bytes([2, 0x40, 0, 2, 0, 0, 2, 86, 86, 2, 194, 194]),
        # Fax: white 3, black 5 per row (Modified Huffman); T.4 rows behind end-of-line codes;
        # T.6 vertical-0 rows and the end of the block.
        'fax_mh': header(7, 0x00, 1, 8, 0, 2) + bytes([0x83, 0x73]),
        'fax_t4_2d': header(8, 0x00, 1, 8, 0x10, 2) + bytes([0x00, 0x1C, 0x18, 0x00, 0x08, 0x60]),
        'fax_t6': header(9, 0x00, 1, 16, 0, 3) + bytes([0xE0, 0x01, 0x00, 0x10]),
        # Hostile fax rows: far more runs than a 32-pixel row holds, two-dimensional (horizontal
        # mode pairs of zero-length runs) and one-dimensional (one-pixel pairs).
        'fax_t6_runs_overflow': header(9, 0x00, 1, 32, 0, 1)
        + code_bits('001 00110101 0000110111 ' * 40 + '000000000001 000000000001'),
        'fax_mh_runs_overflow': header(7, 0x00, 1, 32, 0, 1) + code_bits('00110101 010 ' * 20),
        'ycbcr_lzw': header(0x81, 0x10, 3, 2, 0x00, 1) + lzw_codes([256, 128, 100, 200, 50, 60, 70, 257]),
        # 2 x 2 units of width 4 with differencing: one row group of two 6-byte scan lines.
        'ycbcr_lzw_pred': header(0x81, 0x10, 3, 4, 0x25, 2) + lzw_codes([256] + list(range(12)) + [257]),
    }
    # Baseline JPEG strips (Compression 7 and 6), made with PIL when Debian's python has it.
    try:
        import io
        from PIL import Image
        # Colour strips are photometric 6 with the frame's factors (PIL's subsampling 2 is 2 x 2,
        # 1 is 2 x 1); the odd sizes end inside an MCU, the narrow one has chroma two samples wide.
        for name, mode, samples, sub, width, height, factors in (
                ('RGB', 'RGB', 3, 2, 24, 16, 0x05), ('L', 'L', 1, 0, 24, 16, 0),
                ('RGB_422_odd', 'RGB', 3, 1, 21, 13, 0x01), ('RGB_420_odd', 'RGB', 3, 2, 19, 37, 0x05),
                ('RGB_420_narrow', 'RGB', 3, 2, 4, 9, 0x05)):
            picture = Image.new(mode, (width, height))
            picture.putdata([tuple((x * 9 + y * 5 + c * 40) % 256 for c in range(samples)) if samples > 1
                             else (x * 9 + y * 5) % 256 for y in range(height) for x in range(width)])
            out = io.BytesIO()
            picture.save(out, 'JPEG', quality=90, subsampling=sub)
            seeds['jpeg_' + name] = header(0x8B if samples == 3 else 0x0B, 0x10, samples, width,
                                           factors, height) + out.getvalue()
    except ImportError:
        pass
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
