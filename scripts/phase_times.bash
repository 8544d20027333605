# Wall time of the phases of set-up and checks, sourced by the scripts: `timed PHASE COMMAND...`
# runs the command, prints the phase's time as it ends and, where SUITE_PHASE_TIMES names a
# file, adds a line "<seconds><TAB><phase>" to it, for the summary that scripts/run-checks
# prints at its end. The command's exit status is timed's.
timed() {
    local phase=$1 start=$EPOCHREALTIME status=0 seconds
    shift
    "$@" || status=$?
    seconds=$(awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.1f", end - start }')
    printf '[%s] %s: %s s\n' "$(basename "$0")" "$phase" "$seconds"
    [ -z "${SUITE_PHASE_TIMES:-}" ] || printf '%s\t%s\n' "$seconds" "$phase" >> "$SUITE_PHASE_TIMES"
    return "$status"
}
