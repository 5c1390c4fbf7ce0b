"""Writes the benchmark payload: 200 small text files, half of them in one sub-folder, and
payload.nsh, which names each file once through the BenchOutPath and BenchFile macros that
each installer script defines for itself. Deterministic: the same bytes on every run."""
import random
import sys
from pathlib import Path

out = Path(sys.argv[1])
files = int(sys.argv[2]) if len(sys.argv) > 2 else 200
payload = out / "payload"
(payload / "sub").mkdir(parents=True, exist_ok=True)
rng = random.Random(2026)
words = ["zandor", "viewer", "picture", "album", "frame", "colour", "pixel", "layer", "export",
         "import", "thumbnail", "gallery", "resize", "rotate", "filter", "palette"]
lines = ["!define PAYLOAD_TOTAL %d" % files, '!insertmacro BenchOutPath ""']
for i in range(files):
    sub = i >= files // 2
    if i == files // 2:
        lines.append('!insertmacro BenchOutPath "\\sub"')
    name = ("sub\\" if sub else "") + "f%03d.txt" % i
    size = rng.randint(512, 4096)
    text = []
    while sum(len(w) + 1 for w in text) < size:
        text.append(rng.choice(words) + str(rng.randint(0, 999)))
    (payload / name.replace("\\", "/")).write_text(" ".join(text) + "\n")
    lines.append('!insertmacro BenchFile "%s" %d' % (name, i + 1))
(out / "payload.nsh").write_text("\n".join(lines) + "\n")
