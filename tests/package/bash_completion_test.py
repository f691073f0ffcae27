#!/usr/bin/env python3
"""Bash completion for quorvel-cli offers the commands and options `quorvel-cli --help` lists, takes
the word after an option as its value exactly when the option has one, and offers for each argument
the files of its kind (by extension, in any case) and the folders.

  bash_completion_test.py --completion res/completion/quorvel-cli --cli quorvel-cli"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

# The helper is imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_help  # noqa: E402


class Completion:
    def __init__(self, script, folder):
        self.script = script
        self.folder = folder

    def __call__(self, *words):
        """What bash offers for the last word of `quorvel-cli WORDS`, as a set."""
        line = ["quorvel-cli", *words]
        program = (f"source {shlex.quote(self.script)}\n"
                   f"COMP_WORDS=({' '.join(shlex.quote(word) for word in line)})\n"
                   f"COMP_CWORD={len(line) - 1}\n"
                   "_quorvel_cli\n"
                   'printf "%s\\n" "${COMPREPLY[@]}"\n')
        result = subprocess.run(["bash", "--norc", "--noprofile", "-c", program], cwd=self.folder,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0 or result.stderr:
            raise AssertionError(f"completing {line}: status {result.returncode}\n{result.stderr}")
        return {word for word in result.stdout.split("\n") if word}


def photograph_extensions(commands):
    """The extensions image-info's help names for PHOTO: "photograph (bmp, jpg/jpeg/jpe, png, …)"."""
    for command in commands:
        if command.name == "image-info":
            help_text = cli_help.run_help(command.program, "image-info")
            match = re.search(r"^  PHOTO\b.*\(([^)]*)\)", help_text, re.MULTILINE)
            if match:
                return set(re.split(r"[\s,/]+", match.group(1).strip()))
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--completion", required=True)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    script = os.path.abspath(args.completion)
    where = f"res/completion/{os.path.basename(script)}"
    faults = []

    commands = cli_help.cli_commands(args.cli)
    for command in commands:
        command.program = args.cli
    with tempfile.TemporaryDirectory() as empty:
        complete = Completion(script, empty)

        # The commands and the program's own options.
        main_options = {name for name in commands[0].option_names() if name.startswith("--")}
        wanted = {command.name for command in commands[1:]} | main_options
        offered = complete("")
        for missing in sorted(wanted - offered):
            faults.append(f"`quorvel-cli --help` lists {missing}, which {where} does not offer after quorvel-cli: "
                          f"add it to `commands` (and, for a command, its line to the `case $command` list)")
        for extra in sorted(offered - wanted):
            faults.append(f"{where} offers {extra} after quorvel-cli, which `quorvel-cli --help` does not list")

        # Each command's options, and which of them take the next word as their value.
        for command in commands[1:]:
            wanted = {name for name in command.option_names() if name.startswith("--")}
            offered = complete(command.name, "-")
            if offered != wanted:
                faults.append(f"{where} offers the options {sorted(offered)} after `quorvel-cli {command.name}`, "
                              f"but its --help lists {sorted(wanted)}: set options=\"{' '.join(sorted(wanted))}\" "
                              f"in its line of the `case $command` list")
                continue
            for option in command.options:
                name = option.names[-1]
                # After a flag the next word may be an option again; after an option with a value it is the value.
                takes_value = complete(command.name, name, "-") != offered
                if takes_value != option.takes_value:
                    faults.append(f"`quorvel-cli {command.name} --help` shows {name} "
                                  f"{'with' if option.takes_value else 'without'} a value: "
                                  f"{'add it to' if option.takes_value else 'remove it from'} valued=\"…\" in the "
                                  f"line of {command.name} in {where}")

    # Files by their kind, and folders to reach them.
    photographs = photograph_extensions(commands)
    if photographs is None:
        faults.append("the help of `quorvel-cli image-info` no longer names PHOTO's extensions in parentheses; "
                      "the completion's photograph extensions cannot be checked against it")
        photographs = set()
    with tempfile.TemporaryDirectory() as folder:
        files = ["a.kbr", "B.KBR", "with space.kbr", "c.json", "d.png", "E.JPG", "f.pdf", "g.svg", "h.txt", "kbr"]
        files += [f"photo.{extension}" for extension in photographs]
        for name in files:
            open(os.path.join(folder, name), "w").close()
        os.mkdir(os.path.join(folder, "sub"))
        complete = Completion(script, folder)
        documents = {"a.kbr", "B.KBR", "with space.kbr", "sub"}
        pngs = {"d.png"} | ({"photo.png"} if "png" in photographs else set())
        pictures = pngs | {"g.svg", "sub"}
        cases = [
            # (words, offered, why)
            (("dump", ""), documents, "a document, whatever the extension's case; not the file named kbr"),
            (("dump", "s"), {"sub"}, "a folder on the way to one"),
            (("dump", "a.kbr", ""), set(), "dump reads one document"),
            (("evaluate", "a.kbr", ""), documents, "evaluate reads any number"),
            (("from-json", ""), {"c.json", "sub"}, "the JSON to read"),
            (("from-json", "c.json", ""), documents, "then the document to write"),
            (("compare", "--left", "1", ""), documents, "an option's value is not the document"),
            (("compare", "a.kbr", "--left", ""), set(), "a position: nothing to offer"),
            (("recompute", "--in-place", ""), documents, "a flag takes no value"),
            (("register", "a.kbr", "--output", ""), documents, "the document to write"),
            (("report", "a.kbr", "--output", ""), {"f.pdf", "sub"}, "the report is a PDF"),
            (("graph", "a.kbr", "--output", ""), pictures, "a PNG or an SVG"),
            (("chart", "a.kbr", "--output", ""), pictures, "a PNG or an SVG"),
            (("table", "a.kbr", "--format", ""), {"text", "csv", "json"}, "the formats"),
            (("image-info", "photo.png", "--png", ""), pngs | {"sub"}, "the decoded pixels' PNG"),
            (("im",), {"image-info"}, "a command from its beginning"),
            (("frobnicate", ""), set(), "no command of that name"),
        ]
        for words, wanted, why in cases:
            offered = complete(*words)
            if offered != wanted:
                faults.append(f"`quorvel-cli {' '.join(words)}<TAB>` offers {sorted(offered)}, not {sorted(wanted)} "
                              f"({why})")
        # The photographs image-info reads, by the extensions its help names.
        wanted = {f"photo.{extension}" for extension in photographs} | {"sub"}
        wanted |= ({"d.png"} if "png" in photographs else set()) | ({"E.JPG"} if "jpg" in photographs else set())
        offered = complete("image-info", "")
        if offered != wanted:
            faults.append(f"`quorvel-cli image-info <TAB>` offers {sorted(offered)}, but its help names the extensions "
                          f"{sorted(photographs)}: set photographs=\"…\" in {where} to them")

    for fault in faults:
        print(f"FAULT: {fault}\n")
    if faults:
        print(f"{len(faults)} fault(s) in {where}")
        return 1
    print(f"{where} offers every command, option and kind of file of quorvel-cli")
    return 0


if __name__ == "__main__":
    sys.exit(main())
