"""Calls of registered functions that must raise: pytest id -> (exception class, exact message).
Every other call must return normally."""

EXPECTED_ERRORS = {}
