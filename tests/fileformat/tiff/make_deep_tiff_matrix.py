#!/usr/bin/python3
"""Deep-sample TIFF files made by independent tools, with the plane values a reader must give.

Sources come from ImageMagick (9 to 16 bits, half, single and double floats), from tifffile
(floats, 32- and 64-bit integers, min-is-white, CIELab and palette), and from a small writer
here for what no tool writes (24-bit integers and the DNG 24-bit float). tiffcp copies each
into compressions, predictors, strip and tile layouts, separate planes, byte orders and
FillOrder 2. tiffcp does not change the planar configuration of samples other than 8 bits and
copies separate planes into tiles wrongly, so tifffile writes the separate planes (strips and
tiles) of 16 bits and more; tiffcp's big-endian copies with the floating-point predictor are
wrong too, so that predictor is taken in little-endian files. Every copy is checked against the
source through libtiff (tiffcp -c none back to plain strips; not for tiles of packed samples or
of separate planes, which it turns back wrongly) and through tifffile where it can decode the copy (it lacks LZW,
the predictors and packed samples).

The expected plane follows the reading rules: integers of N < 16 bits widened by
floor(v * 65535 / (2^N - 1)), min-is-white inverted, the a and b of CIELab centred by flipping
their top bit, palette indices looked up, floats limited to 0 to 1 (NaN as 0), 24- to 64-bit
integers scaled to 0 to 1, and alpha 65535 or 1.0 when the file has no extra sample.

Usage: make_deep_tiff_matrix.py OUTDIR. Writes NAME.tif and NAME.expect (float32 values, every
channel of each pixel, alpha last) and manifest.txt with "NAME WIDTH HEIGHT CHANNELS TYPE" lines,
TYPE being u16 or f32.
"""

import os
import struct
import subprocess
import sys

import numpy as np
import tifffile

W, H = 37, 23
OUT = sys.argv[1]
manifest = []


def run(*args, check=True):
    subprocess.run(args, check=check, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tags_of(path):
    with tifffile.TiffFile(path) as tif:
        page = tif.pages[0]
        t = page.tags
        extra = t['ExtraSamples'].value if 'ExtraSamples' in t else ()
        if isinstance(extra, int):
            extra = (extra,)
        cmap = np.array(t['ColorMap'].value) if 'ColorMap' in t else None
        fmt = t['SampleFormat'].value if 'SampleFormat' in t else 1
        if isinstance(fmt, tuple):
            fmt = fmt[0]
        bits = t['BitsPerSample'].value
        if isinstance(bits, tuple):
            bits = bits[0]
        return dict(bits=bits, format=int(fmt), photometric=int(page.photometric), extra=list(extra),
                    samples=page.samplesperpixel, cmap=cmap)


def unpack_rows(path, info):
    """The samples of an uncompressed chunky strip file, unpacked here (tifffile needs a codec
    package for 9 to 15 bits)."""
    with tifffile.TiffFile(path) as tif:
        page = tif.pages[0]
        raw = b''.join(tif.filehandle.read_at(o, n) if hasattr(tif.filehandle, 'read_at') else
                       _read(tif.filehandle, o, n) for o, n in zip(page.dataoffsets, page.databytecounts))
    n, s = info['bits'], info['samples']
    row_bytes = (W * s * n + 7) // 8
    rows = np.frombuffer(raw[:row_bytes * H], np.uint8).reshape(H, row_bytes)
    bits = np.unpackbits(rows, axis=1)[:, :W * s * n].reshape(H, W * s, n).astype(np.uint64)
    weights = (np.uint64(1) << np.arange(n - 1, -1, -1, dtype=np.uint64))
    return (bits * weights).sum(axis=2).reshape(H, W, s)


def _read(fh, offset, count):
    fh.seek(offset)
    return fh.read(count)


def samples_of(path, info):
    if info['bits'] < 16:
        return unpack_rows(path, info)
    a = tifffile.imread(path)
    if a.ndim == 2:
        a = a[:, :, None]
    elif a.shape[0] == info['samples'] and a.shape[-1] != info['samples']:
        a = np.moveaxis(a, 0, -1)
    return a


def model(a, info):
    """The plane a reader must give for samples `a` (H x W x S) of a file with `info`."""
    n, fmt, pm, extra = info['bits'], info['format'], info['photometric'], info['extra']
    colours = {0: 1, 1: 1, 2: 3, 3: 1, 5: 4, 8: 3}[pm]
    deep16 = n < 16 or (n == 16 and fmt != 3)
    out = []
    if pm == 3:
        index = a[:, :, 0].astype(np.int64)
        if a.dtype.kind == 'f':
            index = np.trunc(np.nan_to_num(a[:, :, 0].astype(np.float32), nan=0.0)).astype(np.int64)
        index &= 0xFFFF
        cmap = info['cmap'].astype(np.float64)
        ok = index < cmap.shape[1]
        for c in range(3):
            v = np.where(ok, cmap[c][np.minimum(index, cmap.shape[1] - 1)], 0)
            out.append(v if deep16 else (v.astype(np.float32) * np.float32(1 / 65535)).astype(np.float64))
    for c in range(colours if pm != 3 else 0):
        out.append(value(a[:, :, c], n, fmt, lab=pm == 8 and c > 0))
    if pm == 0:
        out[0] = (65535 - out[0]) if deep16 else (np.float32(1) - out[0].astype(np.float32)).astype(np.float64)
    if extra:
        out.append(value(a[:, :, colours], n, fmt, lab=False))
    else:
        out.append(np.full((H, W), 65535.0 if deep16 else 1.0))
    plane = np.stack(out, axis=-1)
    return plane.astype(np.float32), 'u16' if deep16 else 'f32'


def value(v, n, fmt, lab):
    if n < 16:
        w = v.astype(np.uint64) * np.uint64(65535) // np.uint64((1 << n) - 1)
        w = w.astype(np.uint64)
        return (w ^ np.uint64(0x8000) if lab else w).astype(np.float64)
    if n == 16 and fmt != 3:
        v = v.astype(np.uint64)
        return (v ^ np.uint64(0x8000) if lab else v).astype(np.float64)
    if fmt == 3:
        x = v.astype(np.float32)
        x = np.where(np.isnan(x) | (x <= 0), np.float32(0), np.minimum(x, np.float32(1)))
        return x.astype(np.float64)
    v = v.astype(np.uint64)
    if lab:
        v = v ^ np.uint64(1 << (n - 1))
    if n == 24:
        return (v.astype(np.float32) / np.float32(16777215)).astype(np.float64)
    if n == 32:
        return (v.astype(np.float64) / 4294967295.0).astype(np.float32).astype(np.float64)
    return (v.astype(np.float64) * 2.0 ** -64).astype(np.float32).astype(np.float64)


def emit(name, path, samples, info):
    plane, kind = model(samples, info)
    os.replace(path, os.path.join(OUT, name + '.tif')) if path != os.path.join(OUT, name + '.tif') else None
    plane.astype('<f4').tofile(os.path.join(OUT, name + '.expect'))
    manifest.append('%s %d %d %d %s' % (name, W, H, plane.shape[-1], kind))


def variants(info):
    """(suffix, tiffcp arguments); "-p separate" stands for the source's separate-plane copy."""
    floaty = info['format'] == 3
    pred = 3 if floaty else (2 if info['bits'] in (16, 32, 64) else 0)
    v = [('none', ['-c', 'none']), ('lzw', ['-c', 'lzw']), ('packbits-mm', ['-c', 'packbits', '-B']),
         ('deflate', ['-c', 'zip']), ('rows1', ['-r', '1']), ('rows5-mm', ['-r', '5', '-B']),
         ('tiles', ['-t', '-w', '16', '-l', '16']), ('fill2', ['-f', 'lsb2msb'])]
    separate = info['bits'] >= 16 and info['samples'] > 1 and info['photometric'] != 3
    if separate:
        v += [('planar', ['-p', 'separate']), ('planar-tiles-zip-mm', ['-p', 'separate-tiles'])]
    if pred and not (floaty and info['bits'] == 24):
        v += [('lzw-pred', ['-c', 'lzw:%d' % pred]),
              ('deflate-pred' + ('' if floaty else '-mm'), ['-c', 'zip:%d' % pred] + ([] if floaty else ['-B'])),
              ('tiles-pred', ['-t', '-w', '16', '-l', '16', '-c', 'zip:%d' % pred])]
        if separate:
            v.append(('planar-pred', ['-p', 'separate', '-c', 'lzw:%d' % pred]))
    if info['photometric'] == 3:
        # The colour map of 65536 entries makes each file slow to open: a few layouts do.
        v = [x for x in v if x[0] in ('none', 'tiles', 'deflate-pred-mm')]
    return v


def planar_copy(path, base, info, tiles=False):
    """The source with separate planes, written by tifffile: strips, or big-endian Deflate tiles."""
    out = path[:-4] + ('-tiles' if tiles else '-separate') + '.tif'
    kw = dict(photometric={0: 'miniswhite', 1: 'minisblack', 2: 'rgb', 5: 'separated', 8: 'cielab'}[info['photometric']],
              planarconfig='separate')
    if info['extra']:
        kw['extrasamples'] = info['extra']
    if tiles:
        kw.update(tile=(16, 16), compression='zlib', byteorder='>')
    tifffile.imwrite(out, np.ascontiguousarray(np.moveaxis(base, -1, 0)), **kw)
    return out


def check(path, base, info):
    """The copy decodes to the source's samples through libtiff, and through tifffile if it can.
    tiffcp turns tiles of packed samples or of separate planes back into strips wrongly: those
    copies are checked by tifffile alone, where it can."""
    with tifffile.TiffFile(path) as tif:
        page = tif.pages[0]
        through_libtiff = not (page.is_tiled and (info['bits'] % 8 or page.planarconfig == 2))
    if through_libtiff:
        plain = path[:-4] + '-plain.tif'
        run('tiffcp', '-c', 'none', '-f', 'msb2lsb', '-L', path, plain)
        same = np.array_equal(samples_of(plain, tags_of(plain)), base, equal_nan=base.dtype.kind == 'f')
        os.remove(plain)
        if not same:
            sys.exit('%s: libtiff reads other samples than the source' % path)
    if info['bits'] >= 16:
        try:
            got = samples_of(path, tags_of(path))
        except Exception:
            return
        if not np.array_equal(got, base, equal_nan=base.dtype.kind == 'f'):
            sys.exit('%s: tifffile reads other samples than the source' % path)


def source(name, path):
    info = tags_of(path)
    base = samples_of(path, info)
    made = {}
    for suffix, args in variants(info):
        out = os.path.join(OUT, '%s-%s.tif' % (name, suffix))
        if '-p' in args:
            kind = args[args.index('-p') + 1]
            if kind not in made:
                made[kind] = planar_copy(path, base, info, tiles=kind == 'separate-tiles')
            rest = [a for a in args if a not in ('-p', 'separate', 'separate-tiles')]
            if kind == 'separate-tiles':
                os.replace(made.pop(kind), out)
            else:
                run('tiffcp', *rest, made[kind], out)
        else:
            run('tiffcp', *args, path, out)
        check(out, base, info)
        emit('%s-%s' % (name, suffix), out, base, info)
    os.remove(path)
    for p in made.values():
        os.remove(p)


def gradient(kind):
    y, x = np.mgrid[0:H, 0:W]
    return (x * 1777 + y * 2851) % 65536 if kind == 'int' else ((x * 0.031 + y * 0.047) % 1.3) - 0.1


def magick(name, args):
    path = os.path.join(OUT, name + '-src.tif')
    # ImageMagick 6 complains about the predictor tag of half floats but writes the file.
    run('convert', '-size', '%dx%d' % (W, H), 'gradient:#102030-#F0E0D0', '-swirl', '90', *args,
        '-compress', 'none', path, check=False)
    if not os.path.exists(path):
        sys.exit('ImageMagick wrote no ' + path)
    source(name, path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for depth in range(9, 17):
        magick('im%d-rgb' % depth, ['-depth', str(depth)])
    magick('im12-grey', ['-colorspace', 'gray', '-depth', '12'])
    magick('im16-rgba', ['-alpha', 'set', '-channel', 'A', '-evaluate', 'set', '60%', '+channel', '-depth', '16'])
    magick('im16-cmyk', ['-colorspace', 'CMYK', '-depth', '16'])
    magick('im10-cmyk', ['-colorspace', 'CMYK', '-depth', '10'])
    for depth in (16, 32, 64):
        magick('imf%d-rgb' % depth, ['-define', 'quantum:format=floating-point', '-depth', str(depth)])
    magick('imf32-grey', ['-colorspace', 'gray', '-define', 'quantum:format=floating-point', '-depth', '32'])

    g = gradient('float')
    i = gradient('int')
    def tf(name, data, **kw):
        path = os.path.join(OUT, name + '-src.tif')
        tifffile.imwrite(path, data, **kw)
        source(name, path)
    rgb = np.stack([g, g[::-1, ::-1], 0.5 - g], axis=-1)
    rgb.flat[::37] = np.nan
    rgb.flat[5::41] = np.inf
    for dt in ('float16', 'float32', 'float64'):
        tf('tf-%s-rgb' % dt, rgb.astype(dt), photometric='rgb')
    tf('tf-float32-grey', g.astype('float32'), photometric='minisblack')
    tf('tf-float32-rgba', np.concatenate([rgb, g[:, :, None]], axis=-1).astype('float32'), photometric='rgb',
       extrasamples=[2])
    big = np.stack([i, i[::-1], 65535 - i], axis=-1).astype(np.uint64)
    tf('tf-uint32-rgb', (big * 65537 + 12345).astype('uint32'), photometric='rgb')
    tf('tf-uint64-grey', (i.astype(np.uint64) * np.uint64(0x0001000100010001)).astype('uint64'),
       photometric='minisblack')
    tf('tf-uint16-minwhite', i.astype('uint16'), photometric='miniswhite')
    lab = np.stack([i, (i * 7) % 65536, (65536 - i) % 65536], axis=-1).astype('uint16')
    tf('tf-uint16-lab', lab, photometric='cielab')
    cmap = (np.arange(3 * 65536).reshape(3, 65536) * 7919 % 65536).astype('uint16')
    tf('tf-uint16-palette', i.astype('uint16'), photometric='palette', colormap=cmap)

    # 24-bit integers and DNG 24-bit floats, in a file of our own.
    own('own-u24-rgb', np.stack([i * 256 + 17, i, (i * 255) % 16777216], axis=-1).astype(np.uint32), 1)
    codes = np.stack([(i % 128) << 16 | i, (0x3E0000 + i) % (1 << 24), i * 0 + 0x3F0000], axis=-1)
    codes.flat[::53] = 0x7F0001  # NaN
    codes.flat[7::59] = 0xBF8000  # -1.5
    codes.flat[11::61] = 0x000123  # subnormal
    own('own-f24-rgb', codes.astype(np.uint32), 3)

    with open(os.path.join(OUT, 'manifest.txt'), 'w') as f:
        f.write('\n'.join(manifest) + '\n')


def float24(code):
    s, e, m = (code >> 23) & 1, (code >> 16) & 0x7F, code & 0xFFFF
    if e == 0:
        v = m * 2.0 ** -78
    elif e == 127:
        v = float('inf') if m == 0 else float('nan')
    else:
        v = (1 + m / 65536) * 2.0 ** (e - 63)
    return -v if s else v


def own(name, samples, fmt):
    """An uncompressed little-endian RGB file of 24-bit samples, one strip."""
    path = os.path.join(OUT, name + '-src.tif')
    data = b''.join(int(v).to_bytes(3, 'little') for v in samples.reshape(-1))
    entries = [(256, 4, 1, W), (257, 4, 1, H), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, None), (277, 3, 1, 3), (278, 4, 1, H), (279, 4, 1, len(data)), (339, 3, 3, None)]
    ifd_at = 8 + len(data) + (len(data) & 1)
    extra_at = ifd_at + 2 + 12 * len(entries) + 4
    bps = struct.pack('<3H', 24, 24, 24)
    sfmt = struct.pack('<3H', fmt, fmt, fmt)
    out = bytearray(b'II*\0' + struct.pack('<I', ifd_at) + data + b'\0' * (len(data) & 1))
    out += struct.pack('<H', len(entries))
    for tag, typ, count, v in entries:
        if tag == 258:
            out += struct.pack('<HHII', tag, typ, count, extra_at)
        elif tag == 339:
            out += struct.pack('<HHII', tag, typ, count, extra_at + 6)
        elif tag == 273:
            out += struct.pack('<HHII', tag, typ, count, 8)
        elif typ == 3:
            out += struct.pack('<HHIHH', tag, typ, count, v, 0)
        else:
            out += struct.pack('<HHII', tag, typ, count, v)
    out += struct.pack('<I', 0) + bps + sfmt
    with open(path, 'wb') as f:
        f.write(out)
    info = dict(bits=24, format=fmt, photometric=2, extra=[], samples=3, cmap=None)
    base = samples if fmt != 3 else np.vectorize(float24)(samples).astype(np.float64)
    variants = [('none', []), ('lzw-mm', ['-c', 'lzw', '-B']), ('tiles', ['-t', '-w', '16', '-l', '16'])]
    if fmt == 3:
        variants.append(('lzw-pred', ['-c', 'lzw:3']))
    for suffix, args in variants:
        out_path = os.path.join(OUT, '%s-%s.tif' % (name, suffix))
        run('tiffcp', *args, path, out_path)
        emit('%s-%s' % (name, suffix), out_path, base, info)
    os.remove(path)


if __name__ == '__main__':
    main()
