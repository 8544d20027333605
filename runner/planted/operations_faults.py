"""Planted faults of the operations tests."""

import functools

import planted

Fault = functools.partial(planted.Fault, "operations")

FAULTS = []
