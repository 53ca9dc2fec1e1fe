#!/usr/bin/env bash
# Regenerates the picture fixtures from a small synthetic picture (13x7, odd
# width so rows carry padding). Needs ImageMagick and OpenJPEG's tools.
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/src.pam" "$tmp/opaque.ppm" <<'PY'
import sys
w, h = 13, 7
rgba, rgb = bytearray(), bytearray()
for y in range(h):
    for x in range(w):
        r, g, b = (x * 19) & 255, (y * 36 + 10) & 255, (x * y * 7 + 40) & 255
        a = [0, 64, 128, 200, 255][(x + 2 * y) % 5]
        rgba += bytes((r, g, b, a))
        rgb += bytes((r, g, b))
open(sys.argv[1], "wb").write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h) + rgba)
open(sys.argv[2], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rgb)
PY
C=/usr/bin/convert
$C "$tmp/opaque.ppm" -strip png24:rgb.png
$C "$tmp/src.pam" -strip png32:rgba.png
$C "$tmp/opaque.ppm" -strip -colors 16 png8:palette.png
$C "$tmp/src.pam" -strip -channel A -threshold 50% +channel -colors 16 png8:palette_trns.png
$C "$tmp/opaque.ppm" -strip -colorspace Gray -depth 8 png:grey.png
$C "$tmp/src.pam" -strip -depth 16 png64:rgba16.png
$C "$tmp/src.pam" -strip -interlace PNG png32:interlaced.png
$C "$tmp/opaque.ppm" -strip -quality 90 jpeg.jpg
$C "$tmp/opaque.ppm" -strip -colorspace Gray -quality 90 jpeg_grey.jpg
$C "$tmp/opaque.ppm" -strip -interlace JPEG -quality 90 jpeg_progressive.jpg
$C "$tmp/opaque.ppm" -strip -colorspace CMYK -quality 95 jpeg_cmyk.jpg
$C "$tmp/opaque.ppm" -strip -compress None tga24.tga
$C "$tmp/src.pam" -strip -compress None tga32.tga
$C "$tmp/opaque.ppm" -strip -compress RLE tga24_rle.tga
$C "$tmp/opaque.ppm" -strip -colors 16 -type Palette -compress None tga8.tga
$C "$tmp/opaque.ppm" -strip -colors 16 -type Palette pcx8.pcx
$C "$tmp/opaque.ppm" -strip -type TrueColor pcx24.pcx
# Even width: the surface loaders read lines of the even width, as the PCX
# format has them; ImageMagick writes odd widths with odd line lengths.
$C "$tmp/opaque.ppm" -strip -background '#3366CC' -extent 14x7 -colors 16 -type Palette pcx8_even.pcx
$C "$tmp/opaque.ppm" -strip -background '#3366CC' -extent 14x7 -type TrueColor pcx24_even.pcx
$C "$tmp/opaque.ppm" -strip -compress None bmp3:bmp24.bmp
$C "$tmp/opaque.ppm" -strip -colors 40 -type Palette -compress None bmp3:bmp8.bmp
$C "$tmp/opaque.ppm" -strip png24:"$tmp/opaque.png"
$C "$tmp/src.pam" -strip png32:"$tmp/rgba.png"
$C "$tmp/opaque.ppm" -strip -colorspace Gray -depth 8 pgm:"$tmp/grey.pgm"
opj_compress -n 3 -i "$tmp/opaque.png" -o jp2_rgb.jp2 >/dev/null
opj_compress -n 3 -i "$tmp/rgba.png" -o jp2_rgba.jp2 >/dev/null
opj_compress -n 3 -i "$tmp/grey.pgm" -o jp2_grey.jp2 >/dev/null
opj_compress -n 3 -i "$tmp/opaque.png" -o j2k_rgb.j2k >/dev/null
opj_compress -n 3 -i "$tmp/opaque.png" -o jp2_lossy.jp2 -r 20 >/dev/null
