# Wall time of the phases of set-up and checks, sourced by the scripts: `timed PHASE COMMAND...`
# runs the command and prints the phase's time as it ends; where SUITE_PHASE_TIMES names a
# file, it adds a line "started<TAB><epoch seconds><TAB><phase>" to it before the command and
# "ended<TAB><seconds><TAB><status><TAB><phase>" after, for the summary that
# `phase_times_summary` prints (scripts/run-checks, at its end). The command's exit status is
# timed's. A script whose phase may end it (errexit, exit, a signal) calls
# `phase_ended_by_exit` in its EXIT trap, which prints that phase's line, marked failed.
timed() {
    local phase=$1 start=$EPOCHREALTIME status
    shift
    # Recorded first: under errexit a failure ends the script inside the command, and the
    # summary then still shows the phase, as failed.
    [ -z "${SUITE_PHASE_TIMES:-}" ] || printf 'started\t%s\t%s\n' "$start" "$phase" >> "$SUITE_PHASE_TIMES"
    timed_phase=$phase timed_start=$start
    # A statement of its own: in an `||` list bash would ignore errexit in a phase that is a
    # shell function, which would then go on past a failed step. Under errexit a failure ends
    # the script here, and its EXIT trap reports the phase (phase_ended_by_exit); a caller that
    # handles the status calls timed in an `||` list.
    "$@"
    status=$?
    timed_phase=""
    phase_ended "$phase" "$start" "$status"
    return "$status"
}

# Prints a phase's line, "[script] phase: seconds s", " (failed)" after it for a non-zero
# status, and records its end.
phase_ended() {
    local phase=$1 start=$2 status=$3 seconds tenths failed=""
    # In tenths of a second, from the microseconds of EPOCHREALTIME (whose point is the
    # locale's), rounded.
    tenths=$(( (${EPOCHREALTIME//[.,]/} - ${start//[.,]/} + 50000) / 100000 ))
    seconds="$((tenths / 10)).$((tenths % 10))"
    [ "$status" -eq 0 ] || failed=" (failed)"
    printf '[%s] %s: %s s%s\n' "${0##*/}" "$phase" "$seconds" "$failed"
    [ -z "${SUITE_PHASE_TIMES:-}" ] || printf 'ended\t%s\t%s\t%s\n' "$seconds" "$status" "$phase" >> "$SUITE_PHASE_TIMES"
}

# For a script's EXIT trap: the line of the phase that the script ended in (errexit, an exit,
# a signal), as failed, so that the failure is named where the script's output ends.
phase_ended_by_exit() {
    local status=$?
    [ -z "${timed_phase:-}" ] || phase_ended "$timed_phase" "$timed_start" "$((status == 0 ? 1 : status))"
    timed_phase=""
}

# Every phase of SUITE_PHASE_TIMES with its wall time, in the order they started. A phase that
# failed is marked so; one that never ended (errexit ended its script) is timed until now.
phase_times_summary() {
    awk -F '\t' -v now="$EPOCHREALTIME" '
        $1 == "started" { count++; phase[count] = $3; start[count] = $2; open[$3] = open[$3] " " count }
        $1 == "ended" {
            # The latest start of that name that has not ended yet.
            which = open[$4]; sub(/.* /, "", which); sub(/ [0-9]+$/, "", open[$4])
            seconds[which] = $2; status[which] = $3
        }
        END {
            for (i = 1; i <= count; i++) {
                if (i in seconds) printf "  %7.1f s  %s%s\n", seconds[i], phase[i], status[i] == 0 ? "" : " (failed)"
                else printf "  %7.1f s  %s (failed)\n", now - start[i], phase[i]
            }
        }' "$SUITE_PHASE_TIMES"
}
