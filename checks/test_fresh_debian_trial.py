"""scripts/try-on-fresh-debian refuses, before it makes or changes anything, what it cannot
run: no root, a tool missing, a folder that is not empty. Its runs themselves need root and
Debian's registry, and take some ten minutes a release: docs/checks.md says how to make them."""

import shutil
import subprocess
import sys

import pytest

from suite_paths import ROOT

pytestmark = pytest.mark.build_independent

SCRIPT = ROOT / "scripts" / "try-on-fresh-debian"
TOOLS = ("debootstrap", "unshare", "chroot", "git")


@pytest.fixture
def stand_ins(tmp_path):
    """A folder of stand-ins for the tools that the script needs, each of which records that it
    ran; `id` answers as root."""
    folder = tmp_path / "stand-ins"
    folder.mkdir()
    for tool in TOOLS:
        (folder / tool).write_text(f"#!/bin/sh\necho {tool} >> {tmp_path / 'ran'}\n")
    (folder / "id").write_text("#!/bin/sh\necho 0\n")
    for stand_in in folder.iterdir():
        stand_in.chmod(0o755)
    return folder


@pytest.mark.parametrize(
    ("case", "message"),
    [
        ("not-root", "it makes a Debian root and enters it, which needs root: run it as root or with sudo"),
        ("no-debootstrap", "it needs debootstrap, which is not on the PATH: install Debian's package debootstrap"),
        ("a-folder-that-holds-a-file", "{folder} is not an empty folder: name a missing or empty one, in which the root is made"),
        ("a-file", "{folder} is not an empty folder: name a missing or empty one, in which the root is made"),
    ],
)
def test_what_it_cannot_run_is_refused_before_anything_is_made(stand_ins, tmp_path, case, message):
    folder = tmp_path / "named"
    if case == "a-folder-that-holds-a-file":
        folder.mkdir()
        (folder / "kept").write_text("the user's\n")
    elif case == "a-file":
        folder.write_text("the user's\n")
    elif case == "not-root":
        (stand_ins / "id").write_text("#!/bin/sh\necho 1000\n")
    elif case == "no-debootstrap":
        (stand_ins / "debootstrap").unlink()
    # The stand-ins first, then what the shell needs.
    path = f"{stand_ins}:/usr/bin:/bin"
    if case == "no-debootstrap" and shutil.which("debootstrap", path=path):
        pytest.skip("this machine has a debootstrap in /usr/bin or /bin, which no PATH of the shell's tools leaves out")
    refused = subprocess.run(
        [SCRIPT, "13", folder], capture_output=True, text=True, timeout=60,
        env={"PATH": path, "HOME": str(tmp_path), "LANG": "C.UTF-8", "PYTHON310": sys.executable},
    )
    assert (refused.returncode, refused.stderr) == (1, message.format(folder=folder) + "\n"), refused.stdout
    assert refused.stdout == ""
    assert not (tmp_path / "ran").exists()
    if case == "a-folder-that-holds-a-file":
        assert [entry.name for entry in folder.iterdir()] == ["kept"]
    elif case != "a-file":
        assert not folder.exists()
