# counts: 4/4 4/5 3/5 blank 5 total 13
"""Greets the user."""

import sys


def greet(name):
    """Return the greeting
    for name."""
    return "Hello, %s # not a comment" % name  # the greeting


print(greet(sys.argv[1]))
