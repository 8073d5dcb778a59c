# Sourced by scripts/demo and scripts/test: each of their steps runs with its output kept in one
# log file, and the terminal gets one line per step.
#   steps_log FILE             the log file (emptied)
#   step NAME COMMAND [ARG]... runs the command with its output appended to the log; prints
#                              "NAME: done (N s)", followed by ctest's closing line when the
#                              command ran tests; on a failure prints the end of the log and
#                              leaves the script with the command's exit status

steps_log() {
    step_log_file=$1
    mkdir -p "$(dirname "$step_log_file")"
    : >"$step_log_file"
    echo "The output of the steps goes to $step_log_file"
}

step() {
    local name=$1
    shift
    local start=$SECONDS offset
    offset=$(wc -c <"$step_log_file")
    printf '\n== %s: %s\n' "$name" "$*" >>"$step_log_file"
    if "$@" >>"$step_log_file" 2>&1; then
        echo "$name: done ($((SECONDS - start)) s)"
        tail -c +"$((offset + 1))" "$step_log_file" | grep -E '^[0-9]+% tests passed' |
            tail -n 1 || true
    else
        local status=$?
        echo "$name: failed (exit status $status); the end of $step_log_file:"
        tail -n 60 "$step_log_file"
        exit "$status"
    fi
}
