#!/usr/bin/env python3
"""Keeps the public headers under include/battlefx/ and every include of them
spelt "battlefx/...".

    tools/public_headers.py            # move what is still outside, rewrite includes
    tools/public_headers.py --check    # list what would change; exit 1 if anything would

A public header is one an engine or a tool includes from an install: the
host interface, the registration seam, and the reference host's interface
with the headers it includes. The blocks, the scripts' own headers, the
program and the tests stay private and keep their source-root includes
("blocks/beam.h"). A new public header goes into PUBLIC below; the script can
be run again at any time (it changes nothing twice).
"""
import pathlib
import re
import subprocess
import sys

PUBLIC = [
    "host/api.h",
    "host/host.h",
    "host/registry.h",
    "host/script.h",
    "host/types.h",
    "host/vocabulary.h",
    "scripts/registration.h",
    "refhost/battle.h",
    "refhost/catalogue.h",
    "refhost/clock.h",
    "refhost/host_calls.h",
    "refhost/kinds.h",
    "refhost/limits.h",
    "refhost/document.h",
    "refhost/draw_order.h",
    "refhost/objects.h",
    "refhost/params.h",
    "refhost/random.h",
    "refhost/records.h",
    "refhost/ref_host.h",
    "refhost/routing.h",
    "refhost/scenario.h",
    "refhost/setup.h",
    "refhost/texts.h",
    "refhost/trace.h",
    "refhost/track_eval.h",
    "refhost/track_runner.h",
]

ROOT = pathlib.Path(__file__).resolve().parent.parent
SKIP = {"build", ".git"}
SUFFIXES = {".h", ".hpp", ".cpp", ".in", ".cmake", ".md"}
# An include of a public header by its old path, in code ("host/api.h") or
# inside a CMake string (\"host/api.h\").
INCLUDE = re.compile(r'(#include\s+\\?")(' + "|".join(re.escape(h) for h in PUBLIC) + r')(\\?")')


def sources():
    for path in ROOT.rglob("*"):
        if path.is_file() and path.suffix in SUFFIXES and not SKIP & set(path.relative_to(ROOT).parts):
            yield path


def main():
    check = "--check" in sys.argv[1:]
    changed = []
    for header in PUBLIC:
        old, new = ROOT / header, ROOT / "include" / "battlefx" / header
        if old.exists() and not new.exists():
            changed.append(f"move {header} -> include/battlefx/{header}")
            if not check:
                new.parent.mkdir(parents=True, exist_ok=True)
                subprocess.run(["git", "mv", str(old), str(new)], cwd=ROOT, check=True)
    for path in sources():
        text = path.read_text()
        rewritten = INCLUDE.sub(lambda m: f"{m.group(1)}battlefx/{m.group(2)}{m.group(3)}", text)
        if rewritten != text:
            changed.append(f"rewrite includes in {path.relative_to(ROOT)}")
            if not check:
                path.write_text(rewritten)
    for line in changed:
        print(line)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
