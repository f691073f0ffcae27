#!/usr/bin/env python3
"""Fails when a source line is wider than 120 columns (East Asian wide characters count as two)."""
import subprocess
import sys
import unicodedata
from pathlib import Path

LIMIT = 120
root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
files = subprocess.run(["git", "-C", str(root), "ls-files", "*.h", "*.cpp", "*.py", "*.sh", "*CMakeLists.txt"],
                       capture_output=True, text=True, check=True).stdout.split()
too_wide = []
for name in files:
    if name.startswith("tests/data/"):
        continue
    for number, line in enumerate((root / name).read_text(encoding="utf-8").splitlines(), 1):
        width = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)
        if width > LIMIT:
            too_wide.append(f"{name}:{number}: {width} columns")
print("\n".join(too_wide) if too_wide else f"every line fits in {LIMIT} columns")
sys.exit(1 if too_wide else 0)
