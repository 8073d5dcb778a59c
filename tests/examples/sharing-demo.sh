#!/usr/bin/env bash
# Runs the example of two processes sharing a user dictionary over a small US English
# dictionary that our tools build, with a user data folder and a runtime folder of its own, and
# checks that the word travelled both ways and that nothing of the demonstration's dictionary
# is left behind.
# Arguments: the program, mkphon, mklex, the English phonetic rules.
set -euo pipefail
demo=$1 mkphon=$2 mklex=$3 rules=$4
# A short path: the runtime folder holds the processes' mailboxes, Unix socket names.
work=$(mktemp -d "/tmp/quorlex-share-XXXXXX")
trap 'rm -rf "$work"' EXIT
folder="$work/shared/Providers/Meridian/11.00"
mkdir -p "$folder" "$work/home"
mkdir -m 0700 "$work/run"
printf '%s\n' a the word user shared dictionary process first second >"$work/words.txt"
"$mkphon" "$rules" "$folder/usa.env" >/dev/null
"$mklex" --phon "$folder/usa.env" --name en_US "$work/words.txt" "$folder/usa.lex" >/dev/null

status=0
out=$(XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$demo" "$work/shared") || status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "FAIL: the demonstration exited with $status"; exit 1; }
expect() {
    grep -q -- "$1" <<<"$out" || { echo "FAIL: no line matching: $1"; exit 1; }
}
expect "^  first process ([0-9]*): made the user dictionary .*; quorlexian: refused$"
expect "^  second process: added quorlexian; quorlexian: accepted$"
expect "^  first process, after waiting on the change descriptor .*: quorlexian: accepted$"
expect "^  first process: removed quorlexian; quorlexian: refused$"
expect "^  second process, after waiting on its change descriptor .*: quorlexian: refused$"
if [ -n "$(find "$work/home" -name 'Sharing Demo*')" ]; then
    echo "FAIL: the demonstration's dictionary was left behind"
    exit 1
fi
