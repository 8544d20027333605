# How the scripts run the runner, sourced by them. Its temporary files go to memory, in a
# folder of its own below /dev/shm, where the machine has one that holds and runs files, for
# the library syncs every file it writes and on a disk each sync waits for the disk; elsewhere
# (a read-only or noexec /dev/shm, or a container's small one) to TMPDIR as it is:
# `runner_temporary_files` points TMPDIR there for the rest of the script and its children,
# once (a script called by another keeps its caller's folder), and
# `remove_runner_temporary_files` removes the folder in the script that made it.

# The room the folder must have: the checks hold up to 48 MiB there at once (the file of a
# tree 20000 levels deep reserves 41 MB as it is written), twice that for what else uses
# /dev/shm meanwhile.
RUNNER_MEMORY_NEEDED_KIB=$((96 * 1024))

runner_temporary_files() {
    [ -z "${SUITE_RUNNER_TMPDIR:-}" ] || return 0
    local folder room
    folder=$(mktemp -d /dev/shm/suite-runner.XXXXXX 2>/dev/null) || { callers_temporary_folder_is_usable; return; }
    room=$(stat -f -c '%a %S' "$folder" 2>/dev/null | awk '{ printf "%d", $1 * $2 / 1024 }')
    if [ "${room:-0}" -lt "$RUNNER_MEMORY_NEEDED_KIB" ] \
        || ! { printf '#!/bin/sh\n' > "$folder/runs" && chmod +x "$folder/runs" && "$folder/runs"; } 2>/dev/null; then
        rm -rf "$folder"
        callers_temporary_folder_is_usable
        return
    fi
    rm -f "$folder/runs"
    export SUITE_RUNNER_TMPDIR=$folder TMPDIR=$folder
    runner_temporary_folder_made=$folder
}

# Where /dev/shm cannot take the files, TMPDIR (or /tmp) must be a folder to write in: else it
# is named as the cause, with what to do, before anything starts.
callers_temporary_folder_is_usable() {
    local folder=${TMPDIR:-/tmp} problem advice="set TMPDIR to a folder you can write to" subject
    if [ ! -e "$folder" ]; then
        problem="does not exist" advice="make it, or $advice"
    elif [ ! -d "$folder" ]; then
        problem="is not a folder"
    elif [ ! -w "$folder" ] || [ ! -x "$folder" ]; then
        problem="is not writable by this user (or is on a read-only file system)"
    else
        return 0
    fi
    subject="TMPDIR names $folder, which"
    [ -n "${TMPDIR:-}" ] || subject="TMPDIR is not set, and $folder"
    echo "${0##*/}: $subject $problem: with no /dev/shm that runs files and has $((RUNNER_MEMORY_NEEDED_KIB / 1024)) MiB free, the checks keep their temporary files in TMPDIR; $advice" >&2
    return 1
}

remove_runner_temporary_files() {
    [ -z "${runner_temporary_folder_made:-}" ] || rm -rf "$runner_temporary_folder_made"
}

# Whether the sanitizer build's checks can run: AddressSanitizer reserves some 20 TiB of
# address space as each process starts, which a bound of it (ulimit -v) below 32 TiB does not
# leave; else it says so, with what to do, before anything starts.
sanitizer_build_can_run() {
    local bound
    bound=$(ulimit -v)
    [ "$bound" != unlimited ] && [ "$bound" -lt $((32 << 30)) ] || return 0
    echo "${0##*/}: the address space is bounded (ulimit -v $bound KiB), and AddressSanitizer reserves some 20 TiB of it as each process starts: run the sanitizer build's checks where ulimit -v is unlimited, or the normal build's alone (SUITE_CHECKS=normal scripts/run-checks)" >&2
    return 1
}

# How many pytest-xdist workers the checks run on: one more than the processors, for many
# checks wait on a child process or on a time bound, and the extra worker fills those waits.
runner_workers() {
    echo $(($(nproc) + 1))
}

# pytest's arguments for the checks, in the array runner_arguments: the caller's, after -n for
# runner_workers unless they turn pytest-xdist off (-p no:xdist), which then has no -n. No
# path is added: run from the repository, pytest runs the paths and node ids given, or, with
# none, the testpaths of pytest.ini (runner/ and checks/).
runner_pytest_arguments() {
    local previous="" argument
    for argument in "$@"; do
        if [ "$argument" = -pno:xdist ] || { [ "$previous" = -p ] && [ "$argument" = no:xdist ]; }; then
            runner_arguments=("$@")
            return
        fi
        previous=$argument
    done
    runner_arguments=(-n "$(runner_workers)" "$@")
}
