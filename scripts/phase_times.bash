# Wall time of the phases of set-up and checks, sourced by the scripts: `timed PHASE COMMAND...`
# runs the command, prints the phase's time as it ends and, where SUITE_PHASE_TIMES names a
# file, adds a line "<seconds><TAB><phase>" to it, for the summary that scripts/run-checks
# prints at its end. The command's exit status is timed's.
timed() {
    local phase=$1 start=$EPOCHREALTIME status seconds
    shift
    # A statement of its own: in an `||` list bash would ignore errexit in a phase that is a
    # shell function, which would then go on past a failed step. Under errexit a failure ends
    # the script here; a caller that handles the status calls timed in an `||` list.
    "$@"
    status=$?
    seconds=$(awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.1f", end - start }')
    printf '[%s] %s: %s s\n' "$(basename "$0")" "$phase" "$seconds"
    [ -z "${SUITE_PHASE_TIMES:-}" ] || printf '%s\t%s\n' "$seconds" "$phase" >> "$SUITE_PHASE_TIMES"
    return "$status"
}
