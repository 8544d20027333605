"""Planted faults of the factory tests."""

import functools

import planted

Fault = functools.partial(planted.Fault, "factory")

FAULTS = []
