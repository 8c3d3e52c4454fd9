#!/usr/bin/env bash
# The README shows the Debian packages of script/packages.txt, in the
# indented block after the first line that names that file: the ones every
# build needs, then a "make TARGET: ..." line for each make target with
# packages of its own. Compared as sets, so the README wraps and orders them
# as it likes.
# Usage: readme_packages_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: readme_packages_test.sh SOURCE_DIR}

# One "GROUP PACKAGE" line for each package, sorted; GROUP is "-" for every
# build, or the make target.
listed() {
    while read -r package needed_by; do
        [[ -z $package || $package == '#'* ]] && continue
        if [ -z "$needed_by" ]; then
            echo "- $package"
            continue
        fi
        for target in $needed_by; do
            echo "$target $package"
        done
    done <"$source_dir/script/packages.txt" | sort -u
}

shown() {
    awk '/script\/packages\.txt/ { named = 1 }
         named && /^    / { inBlock = 1; print; next }
         inBlock { exit }' "$source_dir/README.md" |
        while read -r line; do
            if [[ $line == make\ *:* ]]; then
                target=${line#make }
                target=${target%%:*}
                for package in ${line#*:}; do
                    echo "$target $package"
                done
            else
                for package in $line; do
                    echo "- $package"
                done
            fi
        done | sort -u
}

if ! difference=$(diff <(listed) <(shown)); then
    echo "FAIL: README.md does not show the packages of script/packages.txt" >&2
    echo "(< only in script/packages.txt, > only in README.md; - is every build):" >&2
    echo "$difference" >&2
    exit 1
fi
echo "README shows the package list"
