#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and runs what was installed:
# tervan on a city made by the installed blankcity, docpack's help and a
# pack into the installed docview, the manual pages. Then builds the Debian
# package, runs lintian on it (every tag, the pedantic and informational ones
# too), checks the stack protector and that it depends on the package of every
# library its programs load, and runs its tervan and docpack.
# A build made with the sanitizers or for debugging is not hardened as a
# package is (fortification needs the optimiser and does not mix with the
# sanitizers); there lintian's hardening tags and the stack protector check
# are left out, and every other tag still fails the test.
# Usage: install_test.sh BUILD_DIR hardened|plain
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR hardened|plain}
hardening=${2:?usage: install_test.sh BUILD_DIR hardened|plain}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# tervan /G in the given bin folder: status 0, the whole map bare ground and
# every byte around it as blankcity wrote it; cityview draws it so.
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
    [ "$("$bin/cityview" "$city" | head -n 100 | grep -c '^\.\{120\}$')" = 100 ] ||
        fail "cityview does not draw the map all ground"
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
bin="$prefix/bin"
programs=(docview tervan docpack blankcity cityview)
for program in "${programs[@]}"; do
    [ -x "$bin/$program" ] || fail "$program is not installed"
    if ldd "$bin/$program" | grep -q 'not found'; then
        fail "$program needs a library that is missing: $(ldd "$bin/$program")"
    fi
    page="$prefix/share/man/man1/$program.1.gz"
    [ -s "$page" ] || fail "manual page $program.1.gz is not installed"
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$program.1 does not format cleanly: $warnings"
done

check_tervan "$bin"

"$bin/docpack" --help | grep -q '^Usage: docpack' || fail "docpack --help shows no usage"
printf 'Installed and packed.\n\nA second line.\n' >"$work/doc.txt"
"$bin/docpack" "$work/doc.txt" -o "$work/store" || fail "docpack could not pack a document"
[ "$(stat -c %s "$work/store")" = 210016 ] || fail "the store has the wrong size"
# docpack in the given bin folder puts the document into that folder's docview.
check_docpack_into() {
    local bin=$1 output="$work/docview-$RANDOM"
    "$bin/docpack" --into "$bin/docview" "$work/doc.txt" -o "$output" ||
        fail "docpack could not put a document into $bin/docview"
    grep -q 'Installed and packed.' "$output" || fail "the new docview lacks the document"
    [ -x "$output" ] || fail "the new docview is not executable"
}
check_docpack_into "$bin"

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
    fail "cpack -G DEB failed: $(cat "$work/cpack.log")"
package=$(ls "$work"/package/*.deb)
contents=$(dpkg-deb -c "$package")
for program in "${programs[@]}"; do
    for path in "bin/$program" "share/man/man1/$program.1.gz"; do
        [[ $contents == *"/usr/$path"* ]] || fail "the package lacks /usr/$path"
    done
done
# Every tag lintian knows, the informational and pedantic ones included.
suppressed=()
[ "$hardening" = hardened ] ||
    suppressed=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro,hardening-no-pie)
lintian --pedantic -I "${suppressed[@]}" "$package" >"$work/lintian.log" 2>&1 ||
    fail "lintian could not check the package: $(cat "$work/lintian.log")"
! grep -qE '^[EWIPXO]: ' "$work/lintian.log" ||
    fail "lintian finds fault with the package: $(cat "$work/lintian.log")"

dpkg-deb -x "$package" "$work/unpacked"
# lintian no longer looks for the stack protector.
if [ "$hardening" = hardened ]; then
    for program in "${programs[@]}"; do
        symbols=$(readelf -W --dyn-syms "$work/unpacked/usr/bin/$program")
        [[ $symbols == *__stack_chk_fail* ]] || fail "$program is built without the stack protector"
    done
fi
# Depends as package names alone, without versions.
depends=" $(dpkg-deb -f "$package" Depends | sed 's/ ([^)]*)//g; s/,/ /g') "
# The libraries each program names itself (NEEDED): those its package must
# depend on; what they load in turn comes with their own packages.
direct_libraries() {
    local binary needed
    for binary in "$@"; do
        needed=" $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ') "
        ldd "$binary" | awk -v needed="$needed" '$2 == "=>" && index(needed, " " $1 " ") { print $3 }'
    done | sort -u
}
for library in $(direct_libraries "$work"/unpacked/usr/bin/*); do
    # A library may be known to dpkg under /usr or without it.
    owner=$(dpkg -S "$library" 2>/dev/null || dpkg -S "/usr$library" 2>/dev/null) ||
        fail "no Debian package holds $library"
    owner=${owner%%:*}
    [[ $depends == *" $owner "* ]] || fail "the package loads $library but does not depend on $owner"
done
check_tervan "$work/unpacked/usr/bin"
check_docpack_into "$work/unpacked/usr/bin"
echo "install test passed"
