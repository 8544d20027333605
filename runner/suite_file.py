"""The suite's file, and a session that collects it alone: the main job's, with no test path
or node id given (main_job), and a planted fault's (planted.by_hand)."""

import pathlib

import pytest

SUITE_FILE = pathlib.Path(__file__).resolve().parent / "test_suite.py"


def collect_the_suite_alone(config, option=None):
    """With no test path or node id given, has the session collect runner/test_suite.py alone.
    Paths are the caller's; a node id that names no path from there is read from the
    repository, as pytest prints node ids. Where `option` asks for the suite alone (a planted
    fault), a folder given that holds the suite stands for it, and any other path is refused."""
    if config.args_source != pytest.Config.ArgsSource.ARGS:
        config.args, config.args_source = [str(SUITE_FILE)], pytest.Config.ArgsSource.ARGS
        return
    config.args = [_from_repository(argument, config) for argument in config.args]
    if option is None:
        return
    kept, others = [], []
    for argument in config.args:
        path, separator, _ = argument.partition("::")
        given = (config.invocation_params.dir / path).resolve()
        if given == SUITE_FILE:
            kept.append(argument)
        elif not separator and given.is_dir() and given in SUITE_FILE.parents:
            kept.append(str(SUITE_FILE))
        else:
            others.append(argument)
    if others:
        raise pytest.UsageError(
            f"{option} runs the suite's items alone (runner/test_suite.py), not {' '.join(others)}: "
            "the runner's own tests check the library as it is; run them in a session without it"
        )
    config.args = kept


def _from_repository(argument, config):
    path, separator, rest = argument.partition("::")
    if (config.invocation_params.dir / path).exists() or not (config.rootpath / path).exists():
        return argument
    return str(config.rootpath / path) + separator + rest
