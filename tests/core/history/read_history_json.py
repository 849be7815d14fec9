# Reads a document of tallix-cli --history with Python's own JSON reader and prints, per run,
# its id, its first folder, its totals' code lines and its types with their code lines.
import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    document = json.load(f)
print(document["folder"])
for run in document["runs"]:
    types = ",".join("%s=%d" % (t["type"], t["code"]) for t in run["summary"])
    print(run["id"], run["folders"][0], run["stopped"], run["mode"], run["totals"]["code"], types)
