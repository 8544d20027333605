"""The child process of a planted fault: makes every call of the suite, each with the
process's standard output captured at the file descriptor (std::cout and sys.stdout alike,
unbuffered, so that their lines come in the order they were written, as in the main job), and
appends a JSON line per call to the result file before and after it, so that a crash leaves
the outcomes before it and names the call it happened in. Last comes the number of uses of the
fault."""

import json
import os
import sys
import tempfile

import planted
import unbuffered_output

FAULTS = planted.load_faults(sys.argv[-1]) if __name__ == "__main__" else None
USES = planted.uses_counter(FAULTS) if FAULTS else None

import built_modules  # noqa: E402
import registered  # noqa: E402


def outcome_of(call):
    try:
        returned = registered.make_call(call)
    except Exception as error:  # noqa: BLE001 - every exception is an outcome to report
        return {"raised": type(error).__name__, "message": str(error), "returned": None}
    return {"raised": None, "message": None, "returned": registered.result_type_of(returned)}


def captured_outcome_of(call, sink):
    sink.seek(0)
    sink.truncate()
    saved = os.dup(1)
    os.dup2(sink.fileno(), 1)
    try:
        outcome = outcome_of(call)
    finally:
        os.dup2(saved, 1)
        os.close(saved)
    sink.seek(0)
    outcome["printed"] = sink.read().decode("utf-8", errors="backslashreplace")
    return outcome


def main(results_path):
    with open(results_path, "w") as results, tempfile.TemporaryFile() as sink:

        def report(record):
            results.write(json.dumps(record) + "\n")
            results.flush()

        for call in registered.calls():
            report({"started": call.case_id})
            report({"case": call.case_id, **captured_outcome_of(call, sink)})
        report({"uses": USES()})


if __name__ == "__main__":
    assert built_modules
    unbuffered_output.write_through_standard_streams()
    main(sys.argv[1])
