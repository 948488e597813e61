#!/usr/bin/env python3
"""Fails on any #include that crosses a layer the wrong way.

    check_layers.py [ROOT] [--known FILE]

Walks the .h and .cpp files of the layer folders under ROOT (the repository by
default) and prints one line per offending include, "file:line: include crosses a
layer: ...", exiting 1 when there is any. FILE lists offences still accepted for now,
one "file: include" a line ('#' starts a comment); an entry that no longer occurs is an
error too, so the list only shrinks.
"""
import argparse
import re
import sys
from pathlib import Path

# Header families outside the standard library that only some layers may use, each
# matched by the start of the included name. The threading headers count as a family
# of their own: the game ticks on one thread that the shell owns.
SYSTEM_FAMILIES = {
    "SDL": ("SDL",),
    "GL": ("GL/",),
    "OpenAL": ("AL/",),
    "FFmpeg": ("libav", "libsw"),
    "Qt": ("Q",),
    "thread": ("thread", "mutex", "shared_mutex", "condition_variable", "future"),
}

# What the game's own headers may hand the renderer: the drawn frame, the named states
# it carries and the asset records, never the whole state.
RENDER_GAME_HEADERS = ("game/frame_view.h", "game/view_states.h", "game/assets.h", "game/menu_layout.h")

# The GL half of the models and the sound backend: only their own layer, and the
# layers above game/, may include them.
MODELS_GL = ("models/gl_canvas.h", "models/texture.h")
AUDIO_BACKEND = ("audio/decoder.h", "audio/mixer_audio.h")

ALL_FAMILIES = tuple(SYSTEM_FAMILIES)
# The standard library alone, threads included.
STANDARD_LIBRARY = ("thread",)

# One row per layer folder, lowest first:
#   folders  - the layer folders it may include from (itself among them)
#   headers  - single headers of other layers it may include besides
#   denied   - headers of the allowed folders it may not include
#   families - the system header families it may include
#   files    - {file name without extension: extra families} for its platform files
LAYERS = {
    "base": dict(folders=("base",), families=STANDARD_LIBRARY),
    "physics": dict(folders=("base", "physics"), families=STANDARD_LIBRARY),
    "models": dict(folders=("base", "models"), families=STANDARD_LIBRARY,
                   files={"gl_canvas": ("SDL", "GL"), "model_gl": ("SDL", "GL"), "texture": ("SDL", "GL")}),
    "audio": dict(folders=("base", "audio"), families=STANDARD_LIBRARY,
                  files={"decoder": ("SDL", "OpenAL", "FFmpeg"), "mixer_audio": ("SDL", "OpenAL", "FFmpeg")}),
    "game": dict(folders=("base", "physics", "models", "audio", "game"), denied=MODELS_GL + AUDIO_BACKEND),
    "headless": dict(folders=("base", "physics", "models", "audio", "game", "headless"),
                     denied=MODELS_GL + AUDIO_BACKEND),
    "render": dict(folders=("base", "physics", "models", "render"), headers=RENDER_GAME_HEADERS,
                   families=("SDL", "GL")),
    "shell": dict(folders=("base", "physics", "models", "audio", "game", "render", "shell"),
                  families=ALL_FAMILIES),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def family_of(header):
    for family, prefixes in SYSTEM_FAMILIES.items():
        if header.startswith(prefixes):
            return family
    return None


def offence(layer, file_stem, header):
    """Why `header` may not be included from the layer's file, or None."""
    rule = LAYERS[layer]
    top = header.split("/", 1)[0]
    if "/" in header and top in LAYERS:
        if header in rule.get("headers", ()):
            return None
        if top not in rule["folders"]:
            return f"{layer}/ may not include {top}/ ({header})"
        if header in rule.get("denied", ()):
            return f"{layer}/ may not include the platform header {header}"
        return None
    family = family_of(header)
    if family is None:
        return None
    allowed = rule.get("families", ()) + rule.get("files", {}).get(file_stem, ())
    if family in allowed:
        return None
    return f"{layer}/ may not include {family} headers (<{header}>)"


def offences(root):
    """(file, line, reason) for every offending include under root, in file order."""
    found = []
    for layer in LAYERS:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, text in enumerate(lines, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                reason = offence(layer, path.stem, match.group(1))
                if reason:
                    found.append((relative, number, match.group(1), reason))
    return found


def read_known(path):
    known = set()
    for text in Path(path).read_text(encoding="utf-8").splitlines():
        text = text.split("#", 1)[0].strip()
        if text:
            file, _, header = text.partition(":")
            known.add((file.strip(), header.strip()))
    return known


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=Path(__file__).resolve().parent.parent, type=Path)
    parser.add_argument("--known", help="offences accepted for now, one 'file: include' a line")
    args = parser.parse_args(argv)

    known = read_known(args.known) if args.known else set()
    failed = False
    seen = set()
    for file, line, header, reason in offences(args.root):
        seen.add((file, header))
        if (file, header) not in known:
            print(f"{file}:{line}: include crosses a layer: {reason}")
            failed = True
    for file, header in sorted(known - seen):
        print(f"{file}: no longer includes {header}: drop it from the known offences")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
