# The script tests' common start, sourced first:
#   . "$(dirname "$0")/../../support/script.sh"
# Stops at the first fault, makes the work folder $t and removes it on exit;
# fail MESSAGE says "FAIL: MESSAGE" on stderr and exits 1.
set -e
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
