#!/bin/sh
# tvtool img convert: each of the seven formats through the loaders into a
# PNG, compared with an independent decode of the same file (ImageMagick;
# OpenJPEG's opj_decompress for JPEG 2000). Usage: TvtoolImg.sh TVTOOL WORKDIR
set -eu
tvtool="$1"
work="$2/tvtool_img"
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../../../../platform/imagekit/data"
mkdir -p "$work"

# same FILE OUT FUZZ: OUT matches the reference decode of FILE within FUZZ.
same() {
    ref="$work/ref.png"
    case "$1" in
    *.jp2) opj_decompress -i "$1" -o "$ref" >/dev/null 2>&1 ;;
    *.png) convert "$1" "png32:$ref" ;;
    *) convert "$1" -auto-orient -alpha off "png24:$ref" ;;   # formats whose alpha the loaders drop
    esac
    diff=$(compare -metric AE -fuzz "$3" "$2" "$ref" null: 2>&1 || true)
    if [ "$diff" != "0" ]; then
        echo "FAIL: $1 differs from the reference in $diff pixels" >&2
        exit 1
    fi
}

for f in bmp24.bmp bmp8.bmp pcx8_even.pcx pcx24_even.pcx rgb.png rgba.png palette_trns.png \
         tga24.tga tga24_rle.tga jp2_rgb.jp2 jp2_rgba.jp2 jpeg.jpg; do
    out="$work/$f.png"
    "$tvtool" img convert "$data/$f" "$out" >/dev/null
    case "$f" in *.jpg) fuzz=1% ;; *) fuzz=0 ;; esac
    same "$data/$f" "$out" "$fuzz"
done

# PID: 8 x 2 of index 9 through its own palette (byte j of the palette is 3j).
pid="$here/../../../../fuzz/corpus/pid/w8_palette.pid"
"$tvtool" img convert "$pid" "$work/pid.png" >/dev/null
[ "$(convert "$work/pid.png" -format '%w %h %[pixel:p{3,1}]' info:)" = "8 2 srgba(81,84,87,1)" ] \
    || { echo "FAIL: PID picture" >&2; exit 1; }

# The PNG on stdout is the same file.
"$tvtool" img convert "$data/rgba.png" - > "$work/stdout.png"
cmp -s "$work/rgba.png.png" "$work/stdout.png" || { echo "FAIL: img convert to stdout" >&2; exit 1; }

# Failures are reported by the exit code.
if "$tvtool" img convert "$data/tga8.tga" "$work/x.png" 2>/dev/null; then
    echo "FAIL: an 8-bit TGA must not load" >&2; exit 1
fi
if "$tvtool" img convert "$work/missing.png" "$work/x.png" 2>/dev/null; then
    echo "FAIL: a missing file must not load" >&2; exit 1
fi
echo "tvtool img: ok"
