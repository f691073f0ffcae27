"""What the programs' --help says: commands, options and arguments, as the package's documents need
them. quorvel-cli's help is CLI11's, quorvel's is QCommandLineParser's."""

import os
import re
import subprocess
from dataclasses import dataclass, field


@dataclass
class Option:
    names: list  # every spelling, "-h" and "--help"
    takes_value: bool
    help: str


@dataclass
class Command:
    name: str  # "" for the program itself
    help: str = ""
    positionals: list = field(default_factory=list)  # "FILE", "IN", ...
    options: list = field(default_factory=list)

    def option_names(self):
        return {name for option in self.options for name in option.names}


def console_environment():
    """The environment of a text console: no display, no Qt platform chosen."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


def run_help(program, *arguments):
    result = subprocess.run([program, *arguments, "--help"], capture_output=True, text=True, timeout=60,
                            env=console_environment())
    if result.returncode != 0:
        raise AssertionError(f"{program} {' '.join(arguments)} --help exited with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def _sections(text):
    """CLI11's help: "Name:" lines, each followed by its entries indented by two spaces."""
    sections = {}
    current = None
    for line in text.splitlines():
        heading = re.fullmatch(r"(\w+):", line)
        if heading:
            current = sections.setdefault(heading.group(1), [])
        elif current is not None and re.match(r"  \S", line):
            current.append(line[2:])
        elif current is not None and line.startswith("   ") and current:
            current[-1] += "  " + line.strip()  # a description continued, or put on the next line
        elif not line.strip():
            current = None
    return sections


def _entry(line):
    """'--left INT REQUIRED         position of …' -> ('--left', ['INT', 'REQUIRED'], 'position of …')"""
    head, _, description = line.partition("  ")
    words = head.split(" ")
    return words[0], words[1:], description.strip()


def cli_commands(program):
    """quorvel-cli's own options and each of its commands, as their --help lists them."""
    top = _sections(run_help(program))
    main = Command("")
    for line in top.get("Options", []):
        name, attributes, description = _entry(line)
        main.options.append(Option(name.split(","), bool(attributes) and attributes[0] != "REQUIRED", description))
    commands = [main]
    for line in top.get("Subcommands", []):
        name, _, description = _entry(line)
        command = Command(name, description)
        sections = _sections(run_help(program, name))
        for entry in sections.get("Positionals", []):
            positional, _, _ = _entry(entry)
            command.positionals.append(positional)
        for entry in sections.get("Options", []):
            option, attributes, description = _entry(entry)
            takes_value = bool(attributes) and attributes[0] not in ("REQUIRED", "Excludes:", "Needs:")
            command.options.append(Option(option.split(","), takes_value, description))
        commands.append(command)
    return commands


def gui_command(program):
    """quorvel's options and arguments, as QCommandLineParser words them:
    '  -h, --help                  Show this help and quit.' and '  --photo <image>             Show …'"""
    text = run_help(program)
    command = Command("quorvel")
    section = None
    for line in text.splitlines():
        if line in ("Options:", "Arguments:"):
            section = line
            continue
        if section is None or not re.match(r"  \S", line):
            continue  # not an entry, or its description continued
        head, _, description = line.strip().partition("  ")
        if section == "Options:":
            value = re.search(r" <(\w+)>$", head)
            names = (head[:value.start()] if value else head).split(", ")
            command.options.append(Option(names, value is not None, description.strip()))
        else:
            command.positionals.append(head.strip("[]"))
    return command
