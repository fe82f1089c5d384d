#!/usr/bin/env python3
"""Checks that each face the browser build carries, cut down to our texts, still holds every
character drawn in it: the layout's texts and the play logic's messages, as window_facts prints
them, and for the Gothic the text boxes' menu. The page has no other face to fall back on.
   check_fonts.py NODE WINDOW_FACTS_JS FONT_DIR MENU_TEXTS"""
import subprocess
import sys

from fontTools.ttLib import TTFont

FACES = {"PGothic": "ipagp.ttf", "Mincho": "ipam.ttf", "Pop": "MTLmr3m.ttf"}


def main():
    node, facts, font_dir, menu_texts = sys.argv[1:]
    failures = 0
    for face, file_name in FACES.items():
        texts = subprocess.run([node, facts, "texts", face], check=True, capture_output=True,
                               text=True, encoding="utf-8").stdout
        if face == "PGothic":
            with open(menu_texts, encoding="utf-8") as f:
                texts += f.read()
        wanted = set(texts) - {"\n"}
        cmap = TTFont(f"{font_dir}/{file_name}").getBestCmap()
        missing = sorted(c for c in wanted if ord(c) not in cmap)
        if missing:
            failures += 1
            shown = " ".join(f"U+{ord(c):04X}({c})" for c in missing)
            print(f"FAIL {file_name} ({face}) lacks {len(missing)} of {len(wanted)}: {shown}")
        else:
            print(f"ok   {file_name} ({face}): all {len(wanted)} characters, "
                  f"{len(cmap)} in the face")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
