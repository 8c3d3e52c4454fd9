#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and runs what was installed:
# tervan on a city made by the installed blankcity, docpack's help and a
# pack into the installed docview, the manual pages. With dpkg-deb at hand,
# also builds the Debian package and runs the tervan inside it.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# tervan /G in the given bin folder: status 0, the whole map bare ground and
# every byte around it as blankcity wrote it.
check_tervan() {
    local bin=$1 city="$work/city-$RANDOM.cty"
    "$bin/blankcity" "$city" || fail "blankcity could not write a city"
    cp "$city" "$work/original.cty"
    local output
    output=$("$bin/tervan" "$city" /G) || fail "$bin/tervan ended with status $?"
    [[ $output == *"City Name : BLANK"* && $output == *"Program Normal Exit" ]] ||
        fail "tervan printed: $output"
    [ "$(tail -c +3249 "$city" | tr -d '\0' | wc -c)" = 0 ] || fail "the map is not all ground"
    cmp -s -n 3248 "$city" "$work/original.cty" || fail "tervan changed bytes before the map"
    [ "$(stat -c %s "$city")" = 27248 ] || fail "tervan changed the file's length"
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
bin="$prefix/bin"
for program in docview tervan docpack blankcity; do
    [ -x "$bin/$program" ] || fail "$program is not installed"
    if ldd "$bin/$program" | grep -q 'not found'; then
        fail "$program needs a library that is missing: $(ldd "$bin/$program")"
    fi
done
for page in docview tervan docpack blankcity; do
    file="$prefix/share/man/man1/$page.1"
    [ -s "$file" ] || fail "manual page $page.1 is not installed"
    if command -v groff >/dev/null; then
        warnings=$(groff -man -ww -z "$file" 2>&1)
        [ -z "$warnings" ] || fail "$page.1 does not format cleanly: $warnings"
    fi
done

check_tervan "$bin"

"$bin/docpack" --help | grep -q '^Usage: docpack' || fail "docpack --help shows no usage"
printf 'Installed and packed.\n\nA second line.\n' >"$work/doc.txt"
"$bin/docpack" "$work/doc.txt" -o "$work/store" || fail "docpack could not pack a document"
[ "$(stat -c %s "$work/store")" = 210016 ] || fail "the store has the wrong size"
"$bin/docpack" --into "$bin/docview" "$work/doc.txt" -o "$work/docview" ||
    fail "docpack could not put a document into the installed docview"
grep -q 'Installed and packed.' "$work/docview" || fail "the new docview lacks the document"
[ -x "$work/docview" ] || fail "the new docview is not executable"

if command -v dpkg-deb >/dev/null; then
    (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
        fail "cpack -G DEB failed: $(cat "$work/cpack.log")"
    package=$(ls "$work"/package/*.deb)
    contents=$(dpkg-deb -c "$package")
    for path in bin/docview bin/tervan bin/docpack share/man/man1/tervan.1; do
        [[ $contents == *"/usr/$path"* ]] || fail "the package lacks /usr/$path"
    done
    dpkg-deb -x "$package" "$work/unpacked"
    check_tervan "$work/unpacked/usr/bin"
fi
echo "install test passed"
