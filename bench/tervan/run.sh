#!/usr/bin/env bash
# A whole tervan run on a 27248-byte city file, timed as a process against
# reading the same file with cat; then tervan's peak memory.
# Usage: bench/tervan/run.sh PATH/TO/tervan [FOLDER for the city file]
set -euo pipefail

tervan=${1:?usage: $0 PATH/TO/tervan [FOLDER]}
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/tervan-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
city=$work/city.cty
head -c 27248 /dev/urandom >"$city"

hyperfine --shell=none --warmup 20 --min-runs 300 \
    --command-name tervan "$tervan $city /F /R10 /I5 /W5" \
    --command-name cat "cat $city"

/usr/bin/time -v "$tervan" "$city" /F /R10 /I5 /W5 2>&1 >/dev/null |
    grep 'Maximum resident set size'
/usr/bin/time -v cat "$city" 2>&1 >/dev/null | grep 'Maximum resident set size' |
    sed 's/^/cat: /'
