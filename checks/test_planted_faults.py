"""The suite's own failures: with one fault planted in the library at a time, each registered
function that the fault touches fails with exactly the exception and message it must give,
after printing what it must print; the functions of its family that the fault leaves alone
still pass; and no call of the suite crashes or hangs."""

import pytest

import planted_runs
import registered
from planted.catalog import FAULTS, PLANTABLE

SIGNATURE_RESULTS = {call.case_id: call.result for call in registered.calls()}


def test_faults_have_unique_names_and_name_registered_calls():
    # Those that crash or hang a call are planted by name too.
    assert len({fault.name for fault in PLANTABLE}) == len(PLANTABLE)
    for fault in FAULTS:
        assert fault.fails, fault.name
        unknown = [case for case in (*fault.fails, *fault.passes) if case not in SIGNATURE_RESULTS]
        assert unknown == [], fault.name
        assert not set(fault.fails) & set(fault.passes), fault.name


def mismatches(fault, child):
    """How the outcomes of the child differ from what the fault's table expects."""
    expectations = {**fault.fails, **dict.fromkeys(fault.passes)}
    found = [
        planted_runs.mismatch(case, expected, child.outcomes[case], SIGNATURE_RESULTS[case])
        for case, expected in expectations.items()
    ]
    return [text for text in found if text]


@pytest.mark.parametrize("fault", FAULTS, ids=lambda fault: f"{fault.topic} {fault.name}")
def test_suite_fails_as_it_must_under_planted_fault(fault, tmp_path):
    child = planted_runs.run(fault, tmp_path)
    if child.problem:
        pytest.fail(child.problem, pytrace=False)
    assert child.uses > 0, f"{fault.name} never changed what the library did"
    assert mismatches(fault, child) == []
    # Whatever call the fault touches, its failure reaches Python with a message.
    unreadable = [
        f"{case}: {outcome['raised']}: {outcome['message']!r}"
        for case, outcome in child.outcomes.items()
        if outcome["raised"] and (not outcome["message"] or "\ufffd" in outcome["message"])
    ]
    assert unreadable == []


@pytest.mark.parametrize("unbuffered", [None, "1"], ids=["without-PYTHONUNBUFFERED", "with-PYTHONUNBUFFERED"])
def test_lines_printed_through_python_and_cpp_come_in_their_order_in_any_environment(unbuffered, tmp_path, monkeypatch):
    # Its calls print an array through pybind11::print and a line through std::cout after it.
    fault = next(fault for fault in FAULTS if fault.name == "int16_data_pointer_shows_a_one_first")
    if unbuffered:
        monkeypatch.setenv("PYTHONUNBUFFERED", unbuffered)
    else:
        monkeypatch.delenv("PYTHONUNBUFFERED", raising=False)
    child = planted_runs.run(fault, tmp_path)
    assert child.problem is None
    assert mismatches(fault, child) == []
