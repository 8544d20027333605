"""The keeper of a folder: a caller interrupted (Ctrl-C) while the keeper makes the folder, before
it has the answer, leaves neither the folder, which the keeper then removes, nor the keeper."""

import os
import tempfile

import pytest

import folder_keeper
from child_process import in_child_process


def _interrupted(descriptor, mode):
    os.close(descriptor)
    raise KeyboardInterrupt


@in_child_process(timeout=60)
def test_a_caller_interrupted_before_the_answer_leaves_no_folder_and_no_keeper(tmp_path, monkeypatch):
    monkeypatch.setattr(tempfile, "tempdir", str(tmp_path))
    monkeypatch.setattr(os, "fdopen", _interrupted)
    with pytest.raises(KeyboardInterrupt):
        folder_keeper.KeptFolder("kept-")
    monkeypatch.undo()
    with pytest.raises(ChildProcessError):
        os.waitpid(-1, os.WNOHANG)
    assert list(tmp_path.iterdir()) == []
