"""The bounds that the checks set on their own child processes, which are never above what the
caller already allows: a user's `ulimit -v` or `ulimit -f` lower than a check's bound stays in
force, and raising it past its hard limit would fail."""

import resource


def lower_limit(kind, bound):
    """Lowers the soft and hard limits of `kind` (resource.RLIMIT_AS, ...) to `bound` bytes, each
    that is not lower already; returns the soft limit then in force."""
    soft, hard = resource.getrlimit(kind)
    soft, hard = (bound if limit == resource.RLIM_INFINITY else min(limit, bound) for limit in (soft, hard))
    resource.setrlimit(kind, (soft, hard))
    return soft

