#!/usr/bin/env bash
# scripts/check-layers on small trees made here: a tree whose includes run down passes, and
# each kind of include that runs up or across, planted in it, fails naming the file and line.
# Usage: check-layers-test.sh <source tree>
set -euo pipefail
tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() {
    rm -rf "$work/t"
    mkdir -p "$work/t/scripts" "$work/t/source"/{include,platform,core,userdict,meridian,plugins}
    cp "$tree/scripts/check-layers" "$work/t/scripts/"
    cp "$tree/source/layers.txt" "$work/t/source/"
    echo '#pragma once' >"$work/t/source/include/Exported.h"
    echo '#pragma once' >"$work/t/source/platform/Base.h"
    printf '#pragma once\n#include "platform/Base.h"\n#include "Exported.h"\n' \
        >"$work/t/source/core/Ground.h"
    printf '#include "core/Ground.h"\n#include "Ground.h"\n' >"$work/t/source/core/Ground.cpp"
    printf '#pragma once\n#include "core/Ground.h"\n' >"$work/t/source/userdict/Words.h"
    printf '#pragma once\n#include "userdict/Words.h"\n' >"$work/t/source/meridian/Provider.h"
    echo '#pragma once' >"$work/t/source/plugins/Host.h"
}

fail=0
expect() { # expect <pass|fail> <what> [file line-to-append] [message]
    local want=$1 what=$2 file=${3-} line=${4-} message=${5-}
    make_tree
    [[ -n $file ]] && printf '%s\n' "$line" >>"$work/t/$file"
    local out rc=0
    out=$("$work/t/scripts/check-layers" "$work/t" 2>&1) || rc=$?
    if [[ $want == pass && $rc -ne 0 ]]; then
        echo "FAIL: $what: refused: $out"
        fail=1
    elif [[ $want == fail && ($rc -eq 0 || $out != *"$message"*) ]]; then
        echo "FAIL: $what: not refused as \"$message\" (exit $rc): $out"
        fail=1
    else
        echo "ok: $what"
    fi
}

expect pass "includes that run down"
expect fail "core including the user dictionaries" source/core/Ground.cpp \
    '#include "userdict/Words.h"' "source/core/Ground.cpp:3: core includes userdict/Words.h"
expect fail "the user dictionaries including a provider" source/userdict/Words.h \
    '#include "meridian/Provider.h"' "userdict includes meridian/Provider.h"
expect fail "one provider including another" source/meridian/Provider.h \
    '#include "plugins/Host.h"' "meridian includes plugins/Host.h"
expect fail "an include by a relative path" source/core/Ground.cpp \
    '#include "../userdict/Words.h"' "by a relative path"
expect fail "a bare name that is not beside the file" source/core/Ground.cpp \
    '#include "Words.h"' "which is not beside it"
expect fail "the engine's ground including an exported header" source/platform/Base.h \
    '#include "Exported.h"' "platform includes the exported header Exported.h"
expect fail "a file outside every layer" source/stray.cpp '' "not in a layer folder"
exit $fail
