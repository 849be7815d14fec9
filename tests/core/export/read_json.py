"""Reads a saved JSON document strictly (UTF-8, no NaN or Infinity, no repeated keys) and prints
it again with sorted keys and ASCII escapes, so that a test can compare it as text."""
import json
import sys


def no_constants(name):
    raise ValueError("not JSON: " + name)


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("repeated key in " + repr(keys))
    return dict(pairs)


with open(sys.argv[1], "rb") as f:
    text = f.read().decode("utf-8", errors="strict")
doc = json.loads(text, parse_constant=no_constants, object_pairs_hook=unique_keys)
print(json.dumps(doc, sort_keys=True, ensure_ascii=True))
