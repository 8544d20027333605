"""scripts/benchmark leaves the other builds as it found them: a source it touches to time a
rebuild gets its times back once the rebuild has ended, well or not, so that no build's
objects become older than their sources; and instruction counts where valgrind is missing are
refused with what to install, before any figure is measured."""

import importlib.util
import os
import subprocess

import pytest

from suite_paths import ROOT

pytestmark = pytest.mark.build_independent

SPEC = importlib.util.spec_from_file_location("benchmark", ROOT / "scripts" / "benchmark.py")
benchmark = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(benchmark)

LONG_AGO_NS = 1_700_000_000 * 10**9


@pytest.mark.parametrize("fails", [False, True], ids=["rebuilt", "failed-rebuild"])
def test_a_touched_source_gets_its_times_back_after_the_rebuild(tmp_path, monkeypatch, fails):
    source = tmp_path / "source.cpp"
    source.write_text("")
    os.utime(source, ns=(LONG_AGO_NS, LONG_AGO_NS + 1))
    seen = []

    def rebuild(command):
        # The build must see the source as edited.
        seen.append(source.stat().st_mtime_ns)
        if fails:
            raise subprocess.CalledProcessError(2, command)
        return 1.0, 2.5

    monkeypatch.setattr(benchmark, "measured", rebuild)
    if fails:
        with pytest.raises(subprocess.CalledProcessError):
            benchmark.rebuild_after_touching(source, tmp_path / "build")
    else:
        assert benchmark.rebuild_after_touching(source, tmp_path / "build") == 2.5
    assert seen[0] > LONG_AGO_NS + 1
    assert (source.stat().st_atime_ns, source.stat().st_mtime_ns) == (LONG_AGO_NS, LONG_AGO_NS + 1)


def test_instruction_counts_without_valgrind_are_refused_before_anything_runs(monkeypatch, capsys):
    monkeypatch.setenv("PATH", "/nonexistent")
    monkeypatch.setattr("sys.argv", ["benchmark.py", "--runner-only", "--instructions"])
    with pytest.raises(SystemExit) as ended:
        benchmark.main()
    assert ended.value.code == 2
    assert "--instructions counts with valgrind, which is not installed here" in capsys.readouterr().err
