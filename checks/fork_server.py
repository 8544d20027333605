"""A server of child interpreters: it imports NumPy once, then forks a child for each request
that it reads on its standard input, one JSON line each, and answers with a JSON line when the
child has ended or has run out of time. A child runs `python <arguments>` (`-m module`,
`-c code` or a script) in the directory and with the environment of the request, its standard
output and error going to the files the request names, and ends as such an interpreter ends:
it is one that has imported NumPy and nothing of the build, started in milliseconds instead of
the tenth of a second that an interpreter start and NumPy's import take. The server learns of a
child's end from a pipe that only the child holds (child_wait), with nothing that a system may
lack.

Started by child_process.py, which falls back to a new interpreter for what a fork cannot
give: interpreter options, or environment variables read at start-up (see START_PREFIXES)
other than the server's. Given a folder of built modules as its argument, the server imports
core_bindings and tests from it as well, for children that would import them first; with
--faults, a topic's planted faults (planted.load_faults) before them, for the children that
plant one of its faults, each naming it in its environment; with --pytest, it imports pytest,
for children that run it.

    python fork_server.py [--pytest] [--faults <fault object>] [<folder of built modules>]"""

import gc
import json
import os
import runpy
import sys
import types

import numpy  # noqa: F401 - imported once here, for every child

import child_wait
import sanitizer_reports

# Read by the dynamic linker, the sanitizer runtimes, Python or NumPy's libraries when a
# process starts: a child forked from the server keeps the server's.
START_PREFIXES = ("LD_", "PYTHON", "OPENBLAS", "OMP_", "MKL_", "MALLOC_", "GLIBC_")
START_SUFFIXES = ("SAN_OPTIONS",)


def start_variables(environment):
    """The variables of `environment` that a process reads as it starts (PYTHONPATH and the
    sanitizers' report path aside, which a child applies itself)."""
    return {
        name: sanitizer_reports.without_log_path(value) if name.endswith(START_SUFFIXES) else value
        for name, value in environment.items()
        if (name.startswith(START_PREFIXES) or name.endswith(START_SUFFIXES)) and name != "PYTHONPATH"
    }


def _python_path(environment):
    return [entry for entry in environment.get("PYTHONPATH", "").split(os.pathsep) if entry]


# The module path of an interpreter started without PYTHONPATH and without a first entry.
_BASE_PATH = [entry for entry in sys.path[1:] if entry not in _python_path(os.environ)]


def _wait(child, its_end, timeout, requests):
    """The child's wait status, or None when it ran out of time (it is then killed); `its_end`
    is the end of file of a pipe that only the child holds. Ends the server, killing the child,
    when its requester has gone."""
    bound = child_wait.Bound(timeout)
    ready = child.readable([its_end, requests], bound)
    if requests in ready:
        child.kill()
        sys.exit(0)
    return child.status if child.ended_by(bound, ready) else None


def serve():
    """Answers requests until its input ends; returns only in a child, with its request."""
    requests = os.fdopen(os.dup(0), "rb", buffering=0)
    replies = os.fdopen(os.dup(1), "wb", buffering=0)
    empty = os.open(os.devnull, os.O_RDWR)
    os.dup2(empty, 0)
    os.dup2(empty, 1)
    os.close(empty)
    pending = b""
    while True:
        while b"\n" not in pending:
            received = requests.read(65536)
            if not received:
                return None
            pending += received
        line, pending = pending.split(b"\n", 1)
        request = json.loads(line)
        its_end, end_write = os.pipe()
        child = os.fork()
        if child == 0:
            # It holds `end_write` until it ends.
            os.close(its_end)
            requests.close()
            replies.close()
            return request
        os.close(end_write)
        try:
            status = _wait(child_wait.Child(child), its_end, request["timeout"], requests)
        finally:
            os.close(its_end)
        reply = {"timed_out": True} if status is None else {"returncode": os.waitstatus_to_exitcode(status)}
        replies.write(json.dumps(reply).encode() + b"\n")


def _redirect(path, descriptor, flags):
    opened = os.open(path, flags, 0o600)
    os.dup2(opened, descriptor)
    os.close(opened)


def run(request):
    """Becomes `python <arguments>`: its exceptions and exit status end this process as they
    would end that interpreter."""
    os.chdir(request["cwd"])
    os.environ.clear()
    os.environ.update(request["env"])
    sanitizer_reports.apply_environment()
    _redirect(os.devnull, 0, os.O_RDONLY)
    _redirect(request["stdout"], 1, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    _redirect(request["stderr"], 2, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    option, *rest = request["arguments"]
    if option == "-m":
        first_entry, (module, *arguments) = os.getcwd(), rest
    elif option == "-c":
        first_entry, (code, *arguments) = "", rest
    else:
        first_entry, arguments = os.path.dirname(os.path.realpath(option)), rest
    sys.path[:] = [first_entry, *_python_path(request["env"]), *_BASE_PATH]
    if option == "-m":
        sys.argv = ["-m", *arguments]
        runpy.run_module(module, run_name="__main__", alter_sys=True)
    elif option == "-c":
        sys.argv = ["-c", *arguments]
        main = types.ModuleType("__main__")
        sys.modules["__main__"] = main
        exec(compile(code, "<string>", "exec"), main.__dict__)  # noqa: S102 - the child's own code
    else:
        sys.argv = [option, *arguments]
        runpy.run_path(option, run_name="__main__")


if __name__ == "__main__":
    if "--pytest" in sys.argv[1:]:
        sys.argv.remove("--pytest")
        import pytest  # noqa: F401
    if "--faults" in sys.argv[1:]:
        at = sys.argv.index("--faults")
        import planted

        planted.load_faults(sys.argv.pop(at + 1))
        sys.argv.pop(at)
    if len(sys.argv) > 1:
        sys.path.insert(0, sys.argv[1])
        import core_bindings  # noqa: F401
        import tests  # noqa: F401
    # What the server has imported stays as it is in every child: no child's collections
    # need visit it, nor copy the pages they would write to.
    gc.freeze()
    child_request = serve()
    if child_request is not None:
        run(child_request)
