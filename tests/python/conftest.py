# SPDX-License-Identifier: MIT
"""What the module's tests share: the C interface, and random data."""
import numpy
import pytest

import c_interface


@pytest.fixture(scope="session")
def engine():
    return c_interface.library()


@pytest.fixture
def random():
    return numpy.random.default_rng(20261225)


def complex_data(random, shape):
    return random.standard_normal(shape) + 1j * random.standard_normal(shape)
