"""Planted faults of the arrays tests."""

import functools

import planted

Fault = functools.partial(planted.Fault, "arrays")

FAULTS = []
