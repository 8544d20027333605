"""Child processes: a child from the fork server sees what a new interpreter started with the
same arguments sees; crashes, hangs and exceptions of a child, forked or new, and of a case run
in a forked copy of the test process, fail with what happened; and a child is over when it
ends, even where a process it forked lives on."""

import json
import os
import signal
import subprocess
import sys
import time

import pytest

import built_modules
import child_process
import planted
from child_process import in_child_process, run_python

# What a child sees of how it was started; and, first, whether NumPy was there before it.
REPORT = """
import json, os, sys
before = "numpy" in sys.modules
print(json.dumps({"numpy before": before, "argv": sys.argv, "cwd": os.getcwd(), "name": __name__,
                  "path": sys.path[:3], "variable": os.environ.get("CHILD_VARIABLE")}))
status = int(os.environ.get("CHILD_STATUS", "0"))
if status == 1:
    raise ValueError("raised in the child")
sys.exit(status)
"""

FORMS = {
    "-m module": lambda directory: ["-m", "reporting_child", "a b", "c"],
    "-c code": lambda directory: ["-c", REPORT, "a b", "c"],
    "script": lambda directory: [str(directory / "code" / "reporting_child.py"), "a b", "c"],
}


@pytest.fixture
def child_directory(tmp_path):
    (tmp_path / "code").mkdir()
    (tmp_path / "code" / "reporting_child.py").write_text(REPORT)
    (tmp_path / "work").mkdir()
    return tmp_path


def environment(directory, **variables):
    return dict(os.environ, PYTHONPATH=str(directory / "code"), **variables)


@pytest.mark.parametrize("status", [0, 3, 1], ids=["returns", "exits with 3", "raises"])
@pytest.mark.parametrize("form", FORMS.values(), ids=FORMS.keys())
def test_a_forked_child_sees_what_a_new_interpreter_sees(child_directory, form, status):
    arguments, cwd = form(child_directory), child_directory / "work"
    env = environment(child_directory, CHILD_VARIABLE="set", CHILD_STATUS=str(status))
    fresh = subprocess.run([sys.executable, *arguments], cwd=cwd, env=env, capture_output=True, text=True, timeout=60)
    output, problem = run_python(arguments, 60, cwd=cwd, env=env)
    forked, new = json.loads(output), json.loads(fresh.stdout)
    assert (forked.pop("numpy before"), new.pop("numpy before")) == (True, False)
    assert forked == new
    if status == 0:
        assert problem is None
    else:
        assert problem.startswith(f"the child process ended with exit status {status}:")
    assert ("ValueError: raised in the child" in (problem or "")) == (status == 1) == ("ValueError" in fresh.stderr)


CRASHES = {
    "abort": ("import os; os.abort()", "the child process was killed by SIGABRT"),
    "hang": ("import time; time.sleep(60)", "the child process did not end within 1 s"),
}
# A start-up variable of its own makes the child a new interpreter, not a forked one.
STARTS = {"forked": {}, "new interpreter": {"PYTHONHASHSEED": "7"}}


@pytest.mark.parametrize("variables", STARTS.values(), ids=STARTS.keys())
@pytest.mark.parametrize(("code", "problem"), CRASHES.values(), ids=CRASHES.keys())
def test_a_child_that_crashes_or_hangs_fails_with_what_happened(code, problem, variables):
    _, found = run_python(["-c", code], 1, env=dict(os.environ, **variables))
    assert found.startswith(problem)


def test_the_start_up_variables_decide_between_a_fork_and_a_new_interpreter():
    code = "import sys; print('numpy' in sys.modules)"
    assert run_python(["-c", code], 60) == ("True\n", None)
    assert run_python(["-c", code], 60, env=dict(os.environ, PYTHONHASHSEED="7")) == ("False\n", None)
    assert run_python(["-I", "-c", code], 60) == ("False\n", None)


def aborts():
    os.abort()


def hangs():
    import time

    time.sleep(60)


def raises():
    assert 1 + 1 == 3, "a case that fails"


FORKED_CASES = {
    "abort": (aborts, "the child process was killed by SIGABRT"),
    "hang": (hangs, "the child process did not end within 1 s"),
    "assertion": (raises, "AssertionError: a case that fails"),
}


@pytest.mark.parametrize(("case", "problem"), FORKED_CASES.values(), ids=FORKED_CASES.keys())
def test_a_case_in_a_forked_copy_fails_with_what_ended_it(case, problem):
    with pytest.raises(pytest.fail.Exception) as failed:
        in_child_process(timeout=1)(case)()
    assert problem in str(failed.value)
    assert str(failed.value).startswith(os.environ["PYTEST_CURRENT_TEST"].rsplit(" ", 1)[0])


def test_a_passing_case_in_a_forked_copy_leaves_this_process_as_it_was():
    touched = []
    in_child_process()(lambda: touched.append(os.getpid()))()
    assert touched == []


# Forks a child that lives on, holding all that it inherited, and names it in the file
# sys.argv[1].
LEAVES_A_CHILD = """
import os, sys, time
child = os.fork()
if child == 0:
    time.sleep(30)
    os._exit(0)
with open(sys.argv[1], "w") as named:
    named.write(str(child))
"""

OUTLIVED = {
    "from-the-fork-server": lambda named: run_python(["-c", LEAVES_A_CHILD, str(named)], 20)[1],
    "a-forked-copy": lambda named: in_child_process(timeout=20)(lambda: exec(LEAVES_A_CHILD, {}))(),
}


@pytest.mark.parametrize("run", OUTLIVED.values(), ids=OUTLIVED.keys())
def test_a_child_is_over_when_it_ends_though_its_own_child_lives_on(run, tmp_path, monkeypatch):
    named = tmp_path / "child"
    monkeypatch.setattr(sys, "argv", [sys.argv[0], str(named)])
    started = time.monotonic()
    try:
        assert run(named) is None
        assert time.monotonic() - started < 5
    finally:
        os.kill(int(named.read_text()), signal.SIGKILL)


def test_one_fork_server_serves_every_child_of_a_test_process_and_others_those_with_more_preloaded():
    code = ("import sys; print(sorted({'numpy', 'core_bindings', 'tests', 'pytest'} & set(sys.modules)), "
            "'libplanted_faults_tree.so' in open('/proc/self/maps').read())")
    faults = str(planted.shared_object("tree"))
    kinds = [
        (None, False, None, "['numpy'] False"),
        (built_modules.PYTHON_DIR, False, None, "['core_bindings', 'numpy', 'tests'] False"),
        (None, True, None, "['numpy', 'pytest'] False"),
        (built_modules.PYTHON_DIR, False, faults, "['core_bindings', 'numpy', 'tests'] True"),
    ]
    servers = []
    for preloaded, runs_pytest, faults, imported in kinds:
        for _ in range(2):
            ran = run_python(["-c", code], 60, preloaded=preloaded, runs_pytest=runs_pytest, faults=faults)
            assert ran == (imported + "\n", None)
            servers.append(child_process._servers[preloaded and str(preloaded), runs_pytest, faults].process)
    assert all(first is second for first, second in zip(servers[::2], servers[1::2]))
    assert len({id(server) for server in servers}) == len(kinds)
    assert [server.poll() for server in servers] == [None] * len(servers)


@in_child_process()
def test_a_child_started_as_from_a_terminal_takes_the_signals_that_a_terminal_sends():
    # As a shell's background job and nohup leave the checks, which their children inherit.
    for number in (signal.SIGINT, signal.SIGHUP):
        signal.signal(number, signal.SIG_IGN)
    status = subprocess.run(["cat", "/proc/self/status"], preexec_fn=child_process.as_from_a_terminal,
                            capture_output=True, text=True, check=True, timeout=60).stdout
    (ignored,) = [int(line.split()[1], 16) for line in status.splitlines() if line.startswith("SigIgn:")]
    assert [number for number in (signal.SIGINT, signal.SIGHUP) if ignored & 1 << (number - 1)] == []
