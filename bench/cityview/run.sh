#!/usr/bin/env bash
# Whole cityview runs on a city that tervan rewrote (forest with rubble,
# radioactive cells and water), timed as processes against reading the same
# file with cat: the text form (standard output not a terminal), the
# comparison with the city before, and the PNG and SVG images.
# Usage: bench/cityview/run.sh PATH/TO/cityview PATH/TO/tervan [FOLDER for the files]
set -euo pipefail

cityview=${1:?usage: $0 PATH/TO/cityview PATH/TO/tervan [FOLDER]}
tervan=${2:?usage: $0 PATH/TO/cityview PATH/TO/tervan [FOLDER]}
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/cityview-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
city=$work/city.cty
before=$work/before.cty
head -c 27248 /dev/urandom >"$before"
cp "$before" "$city"
"$tervan" "$city" /F /R10 /I5 /W5 >/dev/null

hyperfine --shell=none --warmup 20 --min-runs 300 \
    --command-name "cityview CITY" "$cityview $city" \
    --command-name "cityview CITY BEFORE" "$cityview $city $before" \
    --command-name "cityview CITY -o FILE.png" "$cityview $city -o $work/city.png" \
    --command-name "cityview CITY -o FILE.svg" "$cityview $city -o $work/city.svg" \
    --command-name "cat CITY" "cat $city"
