"""A bound that a check sets on its child process lowers the caller's limits and never raises
them: a user's lower limit stays, soft or hard, and a limit above the bound comes down to it."""

import resource

import pytest

from child_process import in_child_process
from resource_limits import lower_limit

NONE = resource.RLIM_INFINITY
BOUND = 1 << 20


@pytest.mark.parametrize(
    ("callers", "lowered"),
    [
        pytest.param((NONE, NONE), (BOUND, BOUND), id="no-limit-of-the-caller"),
        pytest.param((4 * BOUND, 8 * BOUND), (BOUND, BOUND), id="the-callers-above-the-bound"),
        pytest.param((BOUND // 2, NONE), (BOUND // 2, BOUND), id="the-callers-soft-limit-below-it"),
        pytest.param((BOUND // 4, BOUND // 2), (BOUND // 4, BOUND // 2), id="the-callers-hard-limit-below-it"),
    ],
)
def test_a_childs_bound_never_raises_the_callers_limit(callers, lowered):
    _, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
    if hard != NONE and any(limit == NONE or limit > hard for limit in callers):
        pytest.skip(f"the limits of this case are above this process's own hard limit of file sizes ({hard} bytes)")
    lowered_in_a_forked_copy(callers, lowered)


# In a forked copy, whose limits the test process does not share.
@in_child_process()
def lowered_in_a_forked_copy(callers, lowered):
    resource.setrlimit(resource.RLIMIT_FSIZE, callers)
    assert lower_limit(resource.RLIMIT_FSIZE, BOUND) == lowered[0]
    assert resource.getrlimit(resource.RLIMIT_FSIZE) == lowered
