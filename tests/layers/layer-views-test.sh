#!/usr/bin/env bash
# The build's own guard: compiled with a layer's include path, a file finds the headers of the
# layers below and not those above. Usage: layer-views-test.sh <c++ compiler> <exported headers>
# <view of core> <view of userdict>
set -euo pipefail
cxx=$1 exported=$2 core=$3 userdict=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compiles() { # compiles <view> <header>
    echo "#include \"$2\"" >"$work/planted.cpp"
    "$cxx" -std=c++17 -fsyntax-only -I"$1" -I"$exported" "$work/planted.cpp" 2>"$work/err"
}

fail=0
if ! compiles "$userdict" core/ProviderManager.h; then
    echo "FAIL: the user dictionaries do not find the registry below them:"
    cat "$work/err"
    fail=1
fi
for header in userdict/UserDictionary.h meridian/MeridianProvider.h library/LibraryWiring.h; do
    if compiles "$core" "$header"; then
        echo "FAIL: core finds $header above it"
        fail=1
    elif ! grep -q "No such file" "$work/err"; then
        echo "FAIL: core's include of $header failed otherwise than by not finding it:"
        cat "$work/err"
        fail=1
    fi
done
if compiles "$userdict" meridian/MeridianProvider.h; then
    echo "FAIL: the user dictionaries find a provider above them"
    fail=1
fi
((fail)) || echo "ok: each layer finds only the layers below it"
exit $fail
