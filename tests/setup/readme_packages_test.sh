#!/usr/bin/env bash
# The README shows the Debian packages of script/packages.txt: the ones every
# build needs, wrapped as fmt wraps them, then one line for each make target
# with packages of its own.
# Usage: readme_packages_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: readme_packages_test.sh SOURCE_DIR}

every_build=()
targets=()
declare -A packages_of
while read -r package needed_by; do
    [[ -z $package || $package == '#'* ]] && continue
    if [ -z "$needed_by" ]; then
        every_build+=("$package")
        continue
    fi
    for target in $needed_by; do
        [ -n "${packages_of[$target]+set}" ] || targets+=("$target")
        packages_of[$target]+=" $package"
    done
done <"$source_dir/script/packages.txt"

expected=$(echo "${every_build[*]}" | fmt -w 76 | sed 's/^/    /')
for target in "${targets[@]}"; do
    expected+=$'\n'"    make $target:${packages_of[$target]}"
done

readme=$(cat "$source_dir/README.md")
if [[ $readme != *$'\n'"$expected"$'\n'* ]]; then
    echo "FAIL: README.md does not show the packages of script/packages.txt; it should hold:" >&2
    echo "$expected" >&2
    exit 1
fi
echo "README shows the package list"
