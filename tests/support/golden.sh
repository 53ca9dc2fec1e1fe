# Goldens of the script tests, sourced by them: . "$(dirname "$0")/../support/golden.sh"
#
# tv_golden ACTUAL GOLDEN: fails (status 1) when the file ACTUAL differs from
# GOLDEN, with a line for a picture (.png) and a unified diff for anything else.
# With TV_UPDATE_GOLDEN set (to anything) ACTUAL is written as GOLDEN instead
# (its folder made when missing).
tv_golden() {
    if [ -n "${TV_UPDATE_GOLDEN:-}" ]; then
        mkdir -p "$(dirname "$2")"
        cp "$1" "$2"
        return 0
    fi
    case "$2" in
    *.png) cmp -s "$1" "$2" || { echo "$1 differs from the golden $2" >&2; return 1; } ;;
    *) diff -u "$2" "$1" ;;
    esac
}
