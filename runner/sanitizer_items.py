"""Under scripts/run-sanitized, loaded by pytest.ini in every run: each test item's sanitizer
reports go to a file of its own (sanitizer_reports), from its process, the processes that it
forks and the interpreters that it starts; after the item, to where the process's reports
went before it."""

import os

import pytest

import sanitizer_reports


@pytest.hookimpl(wrapper=True)
def pytest_runtest_protocol(item):
    before = sanitizer_reports.log_path(os.environ)
    if not sanitizer_reports.report_test_to(item.nodeid):
        return (yield)
    try:
        return (yield)
    finally:
        sanitizer_reports.report_to(before)
