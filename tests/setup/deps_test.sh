#!/usr/bin/env bash
# script/deps against stand-ins for dpkg-query, id and apt-get: which
# packages it finds missing, what it tells another user, what it installs as
# root.
# Usage: deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: deps_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The stand-ins: MISSING names the packages dpkg-query reports as not
# installed, USER_ID is what id -u prints, apt-get writes its arguments to
# apt.log.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for package; do :; done
case " $MISSING " in
*" $package "*) echo "dpkg-query: no packages found matching $package" >&2; exit 1 ;;
esac
printf 'install ok installed'
STUB
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
echo "$USER_ID"
STUB
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
echo "\$*" >>"$work/apt.log"
STUB
chmod +x "$work/bin/"*

# deps USER_ID MISSING TARGET...: runs script/deps, sets status and output.
deps() {
    local user_id=$1 missing=$2
    shift 2
    rm -f "$work/apt.log"
    status=0
    output=$(PATH="$work/bin:$PATH" USER_ID=$user_id MISSING=$missing \
        "$source_dir/script/deps" "$@" 2>&1) || status=$?
}

# Another user: the one apt-get line with the missing packages every build
# needs, in the list's order, and those of the targets asked for; status 1.
deps 1000 "cmake libgtest-dev hyperfine clang-tidy"
[ "$status" = 1 ] || fail "another user got status $status"
[[ $output == *$'\n'"    apt-get install cmake libgtest-dev" ]] || fail "another user was told: $output"
[ "$(grep -c 'apt-get' <<<"$output")" = 1 ] || fail "more than one apt-get line: $output"
deps 1000 "cmake libgtest-dev hyperfine clang-tidy" lint bench
[[ $output == *"    apt-get install cmake libgtest-dev clang-tidy hyperfine" ]] ||
    fail "with lint and bench, another user was told: $output"
[ ! -e "$work/apt.log" ] || fail "apt-get ran for another user"

# Nothing missing: quiet, status 0, for root as for anyone.
for user_id in 0 1000; do
    deps "$user_id" "hyperfine clang"
    [ "$status" = 0 ] && [ -z "$output" ] || fail "nothing missing gave status $status: $output"
    [ ! -e "$work/apt.log" ] || fail "apt-get ran with nothing missing"
done

# Root: apt-get installs exactly the missing packages.
deps 0 "make file time" bench
[ "$status" = 0 ] || fail "root got status $status: $output"
[ "$(tail -n 1 "$work/apt.log")" = "install -y -qq --no-install-recommends make file time" ] ||
    fail "apt-get was called with: $(cat "$work/apt.log")"
echo "deps test passed"
