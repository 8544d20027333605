"""Makes the built modules importable and imports them in the order they need: the binding
module registers Node and Array before `tests` is loaded. In the sanitizer build, the
sanitizers' reports then go to the report path of the environment, UndefinedBehaviorSanitizer's
too, which came with the build (sanitizer_reports).

A build folder without the built modules, and a built module that fails to import, are an
ImportError that says where the runner looked, or the causes of the failure and the file each
came from: pytest shows only the last exception of a failed conftest, and pybind11's
"initialization failed" hides what failed."""

import importlib.util
import os
import shlex
import sys
import types

from suite_paths import BUILD_DIR, PYTHON_DIR, RUNNER_DIR  # noqa: F401


def _check_built():
    if any(PYTHON_DIR.glob("core_bindings*.so")):
        return
    if "SUITE_BUILD_DIR" in os.environ:
        where = f"SUITE_BUILD_DIR names the build folder {BUILD_DIR}"
        how = f"SUITE_BUILD_DIR={shlex.quote(str(BUILD_DIR))} scripts/setup"
    else:
        where = f"the build folder is {BUILD_DIR}, beside the runner"
        how = "scripts/setup"
    raise ImportError(f"no built modules in {PYTHON_DIR} (no core_bindings*.so): {where}; {how} builds it")


def _causes(error):
    """`error` and the exceptions it was raised from or while handling, outermost first."""
    chain = []
    while error is not None and error not in chain:
        chain.append(error)
        error = error.__cause__ or (None if error.__suppress_context__ else error.__context__)
    return chain


def _source(error, module_file):
    """Where `error` came from: the module whose attribute or import failed, where it names one,
    or the innermost frame of its traceback; the module being imported for an error raised by
    the import itself, as a C extension's initialization raises it (importlib's frames are not
    where an error came from)."""
    known = getattr(error, "obj", None) if isinstance(error, AttributeError) else None
    if isinstance(known, types.ModuleType):
        return getattr(known, "__file__", None) or repr(known)
    if isinstance(error, ImportError):
        module = sys.modules.get(error.name) if error.name else None
        if error.path or getattr(module, "__file__", None):
            return error.path or module.__file__
    innermost, frame = None, error.__traceback__
    while frame is not None:
        if not frame.tb_frame.f_code.co_filename.startswith("<frozen importlib"):
            innermost = frame
        frame = frame.tb_next
    if innermost is None or innermost.tb_frame.f_code.co_filename == __file__:
        return module_file
    return f"{innermost.tb_frame.f_code.co_filename}:{innermost.tb_lineno}"


def _imported(name):
    try:
        return __import__(name)
    except Exception as error:
        spec = importlib.util.find_spec(name)
        module_file = spec.origin if spec else None
        lines = [f"the built module {name} ({module_file or 'not found'}) failed to import:"]
        for index, cause in enumerate(_causes(error)):
            source = _source(cause, module_file)
            lines.append(f"    {'caused by ' if index else ''}{type(cause).__name__}: {cause}"
                         + (f" (from {source})" if source else ""))
        raise ImportError("\n".join(lines)) from error


_check_built()
sys.path.insert(0, str(PYTHON_DIR))
# The suite does no linear algebra: NumPy's BLAS thread pool would only cost start-up time,
# here and in the child processes that inherit the environment.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

core_bindings = _imported("core_bindings")
tests = _imported("tests")

import sanitizer_reports  # noqa: E402

sanitizer_reports.apply_environment()
