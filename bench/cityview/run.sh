#!/usr/bin/env bash
# Whole cityview runs on a 27248-byte city file, timed as processes against
# reading the same file with cat: the text form (standard output not a
# terminal), the comparison with a second city, and the PNG.
# Usage: bench/cityview/run.sh PATH/TO/cityview [FOLDER for the files]
set -euo pipefail

cityview=${1:?usage: $0 PATH/TO/cityview [FOLDER]}
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/cityview-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
city=$work/city.cty
before=$work/before.cty
head -c 27248 /dev/urandom >"$city"
head -c 27248 /dev/urandom >"$before"

hyperfine --shell=none --warmup 20 --min-runs 300 \
    --command-name "cityview CITY" "$cityview $city" \
    --command-name "cityview CITY BEFORE" "$cityview $city $before" \
    --command-name "cityview CITY -o FILE.png" "$cityview $city -o $work/city.png" \
    --command-name "cat CITY" "cat $city"
