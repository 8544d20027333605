"""Makes the built modules importable and imports them in the order they need: the binding
module registers Node and Array before `tests` is loaded. In the sanitizer build, the
sanitizers' reports then go to the report path of the environment, UndefinedBehaviorSanitizer's
too, which came with the build (sanitizer_reports)."""

import sys

from suite_paths import BUILD_DIR, PYTHON_DIR, RUNNER_DIR  # noqa: F401

sys.path.insert(0, str(PYTHON_DIR))

import core_bindings  # noqa: E402,F401
import tests  # noqa: E402,F401

import sanitizer_reports  # noqa: E402

sanitizer_reports.apply_environment()
