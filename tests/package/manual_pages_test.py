#!/usr/bin/env python3
"""The manual pages describe every command, argument and option the programs' --help lists, each
option with or without its value as the program takes it, and nothing the programs do not have; the
exit statuses are the command-line tool's; groff sets the pages without a warning.

  manual_pages_test.py --pages res/man --cli quorvel-cli --exit-codes src/cli/commands.h [--gui quorvel]

Each fault is told with what to write where, and the test fails when there is any."""

import argparse
import os
import re
import shutil
import subprocess
import sys

# The helper is imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_help  # noqa: E402


def plain(text):
    """A roff line as a reader sees it: no font changes, no quotes, plain hyphens."""
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-").replace("\\e", "\\").replace('"', "")


class Page:
    """A manual page in sections (.SH) and subsections (.SS), with the tags of its .TP paragraphs."""

    def __init__(self, path):
        self.path = path
        self.sections = {}  # name -> lines
        self.subsections = {}  # (section, heading) -> lines
        section = subsection = None
        with open(path, encoding="utf-8") as page:
            for line in page.read().splitlines():
                if line.startswith(".SH "):
                    section, subsection = plain(line[4:]).strip(), None
                    self.sections[section] = []
                elif line.startswith(".SS "):
                    subsection = plain(line[4:]).strip()
                    self.subsections[(section, subsection)] = []
                elif section is not None:
                    self.sections[section].append(line)
                    if subsection is not None:
                        self.subsections[(section, subsection)].append(line)

    @staticmethod
    def tags(lines):
        """The tag line of each .TP paragraph, plain: '--name NAME', '-h, --help', 'document'."""
        found = []
        for number, line in enumerate(lines[:-1]):
            if line.strip() == ".TP":
                tag = lines[number + 1]
                found.append(plain(re.sub(r"^\.[A-Z]+ ?", "", tag)).strip())
        return found

    def commands(self, section="COMMANDS"):
        """heading's first word -> (heading, lines)"""
        return {heading.split()[0]: (heading, lines) for (name, heading), lines in self.subsections.items()
                if name == section}


def tag_options(tag):
    """'-h, --help' -> (['-h', '--help'], False); '--name NAME' -> (['--name'], True)"""
    names = re.findall(r"(?<![\w-])--?[A-Za-z][\w-]*", tag)
    rest = tag
    for name in names:
        rest = rest.replace(name, "", 1)
    return names, bool(rest.replace(",", "").strip())


def check_options(faults, where, options, tags, add_to):
    """The options a --help lists against the .TP tags of one part of a page, both ways."""
    described = {}
    for tag in tags:
        names, takes_value = tag_options(tag)
        for name in names:
            described[name] = takes_value
    for option in options:
        shown = [name for name in option.names if name in described]
        spelling = ", ".join(option.names)
        if not shown:
            tag = ".BI " if option.takes_value else ".B "
            tag += ", ".join(name.replace("-", "\\-") for name in option.names)
            tag += ' " VALUE"' if option.takes_value else ""
            faults.append(f"{where} lists the option {spelling} ({option.help!r}), which the page does not describe.\n"
                          f"  Add to {add_to}:\n    .TP\n    {tag}\n    <what it does>")
            continue
        if described[shown[0]] != option.takes_value:
            faults.append(f"{where}: {spelling} {'takes a value' if option.takes_value else 'takes no value'}, but the "
                          f"page's tag for it in {add_to} {'shows none' if option.takes_value else 'shows one'}.")
        missing = [name for name in option.names if name not in described]
        if missing:
            faults.append(f"{where}: the page describes {shown[0]} but not its other spelling "
                          f"{', '.join(missing)}: name both in its tag in {add_to}.")
    known = {name for option in options for name in option.names}
    for name in described:
        if name not in known:
            faults.append(f"{where} has no option {name}, which the page describes in {add_to}: remove it there.")


def check_cli_page(faults, page, program, exit_codes_header):
    commands = cli_help.cli_commands(program)
    name = os.path.basename(page.path)
    described = page.commands()
    for command in commands:
        if command.name == "":
            check_options(faults, "`quorvel-cli --help`", command.options, Page.tags(page.sections.get("OPTIONS", [])),
                          f"the section .SH OPTIONS of {name}")
            continue
        where = f"`quorvel-cli {command.name} --help`"
        if command.name not in described:
            synopsis = " ".join([command.name] + ["\\fI" + positional + "\\fP" for positional in command.positionals])
            options = ", ".join(option.names[-1] for option in command.options if "--help" not in option.names)
            faults.append(f"`quorvel-cli --help` lists the command {command.name} ({command.help!r}), which {name} "
                          f"has no section for.\n  Add under .SH COMMANDS of {name}:\n    .SS \"{synopsis} ...\"\n"
                          f"    <what it does>\n  and a .TP paragraph for each of its options ({options or 'none'}).")
            continue
        heading, lines = described[command.name]
        for positional in command.positionals:
            if positional not in heading.split():
                faults.append(f"{where} takes the argument {positional}, which the heading .SS \"{heading}\" of {name} "
                              f"does not name: write it there as \\fI{positional}\\fP.")
        own = [option for option in command.options if "--help" not in option.names]
        check_options(faults, where, own, Page.tags(lines), f"the section .SS \"{heading}\" of {name}")
    known = {command.name for command in commands}
    for command in described:
        if command not in known:
            faults.append(f"{name} describes a command {command}, which `quorvel-cli --help` does not list: "
                          f"remove its section .SS \"{described[command][0]}\".")

    with open(exit_codes_header, encoding="utf-8") as header:
        codes = set(re.findall(r"constexpr int kExit\w+ = (\d+);", header.read()))
    if not codes:
        faults.append(f"no exit status (constexpr int kExit… = N;) found in {exit_codes_header}")
    statuses = set(Page.tags(page.sections.get("EXIT STATUS", [])))
    if statuses != codes:
        faults.append(f"{name}: .SH EXIT STATUS describes {sorted(statuses)}, but quorvel-cli exits with "
                      f"{sorted(codes)} ({os.path.basename(exit_codes_header)}): describe each of those, and no other.")


def check_gui_page(faults, page, program):
    command = cli_help.gui_command(program)
    name = os.path.basename(page.path)
    tags = Page.tags(page.sections.get("OPTIONS", []))
    check_options(faults, "`quorvel --help`", command.options, tags, f"the section .SH OPTIONS of {name}")
    for positional in command.positionals:
        if positional not in tags:
            faults.append(f"`quorvel --help` takes the argument {positional}, which .SH OPTIONS of {name} does not "
                          f"describe: add\n    .TP\n    .I {positional}\n    <what it is>")


def check_markup(faults, path):
    """groff's own warnings, as `man` shows them to lintian; where groff is missing, said so."""
    if shutil.which("groff") is None:
        print(f"note: groff is not installed: the markup of {path} was not checked")
        return
    result = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-ww", "-z", path], capture_output=True, text=True,
                            env=dict(os.environ, LC_ALL="C.UTF-8"))
    if result.returncode != 0 or result.stderr.strip():
        faults.append(f"groff warns about {path}:\n{result.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--exit-codes", required=True)
    parser.add_argument("--gui")
    args = parser.parse_args()

    faults = []
    cli_page = Page(os.path.join(args.pages, "quorvel-cli.1"))
    check_cli_page(faults, cli_page, args.cli, args.exit_codes)
    check_markup(faults, cli_page.path)
    if args.gui:
        gui_page = Page(os.path.join(args.pages, "quorvel.1"))
        check_gui_page(faults, gui_page, args.gui)
        check_markup(faults, gui_page.path)
    for fault in faults:
        print(f"FAULT: {fault}\n")
    if faults:
        print(f"{len(faults)} fault(s) between the manual pages in {args.pages} and the programs")
        return 1
    print("the manual pages describe every command and option of the programs, and no other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
