#!/usr/bin/env python3
"""Checks that each face the browser build carries, cut down to our texts, still holds every
character drawn in it: the layout's texts and the play logic's messages, as window_facts prints
them, and for the Gothic the text boxes' menu, read here from Qt's Japanese texts themselves.
The page has no other face to fall back on.
   check_fonts.py NODE WINDOW_FACTS_JS FONT_DIR LCONVERT QTBASE_JA_QM"""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from fontTools.ttLib import TTFont

FACES = {"PGothic": "ipagp.ttf", "Mincho": "ipam.ttf", "Pop": "MTLmr3m.ttf"}


def menu_texts(lconvert, qm):
    """The Japanese texts of QLineEdit's context, from the .qm as a .ts file."""
    with tempfile.NamedTemporaryFile(suffix=".ts") as ts:
        subprocess.run([lconvert, "-i", qm, "-o", ts.name], check=True)
        root = ElementTree.parse(ts.name).getroot()
    return "".join(message.findtext("translation") or ""
                   for context in root.iter("context") if context.findtext("name") == "QLineEdit"
                   for message in context.iter("message"))


def main():
    node, facts, font_dir, lconvert, qm = sys.argv[1:]
    failures = 0
    for face, file_name in FACES.items():
        texts = subprocess.run([node, facts, "texts", face], check=True, capture_output=True,
                               text=True, encoding="utf-8").stdout
        if face == "PGothic":
            menu = menu_texts(lconvert, qm)
            if "コピー" not in menu:
                print(f"FAIL {qm} has no Japanese menu of the text boxes")
                failures += 1
            texts += menu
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
