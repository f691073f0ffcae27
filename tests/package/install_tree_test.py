#!/usr/bin/env python3
"""`cmake --install` puts what the package needs where the desktop and Debian look for it: the two
programs, the manual pages (compressed without a time stamp, as written), the bash completion, the
desktop entry, the MIME type, the icons at every size the theme's folders claim, the AppStream
metadata (valid, and of the programs' version), the samples, and the package's copyright and
changelog of that version; and nothing outside bin/ and share/.

  install_tree_test.py [--cmake CMAKE] --build BUILD_DIR --source SOURCE_DIR --cli quorvel-cli [--gui]"""

import argparse
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def validate(faults, tool, arguments, path):
    """An outside validator's verdict; where it is not installed, said so."""
    if shutil.which(tool) is None:
        print(f"note: {tool} is not installed: {path} was not validated (`make package-check` does)")
        return
    result = subprocess.run([tool, *arguments, path], capture_output=True, text=True)
    if result.returncode != 0:
        faults.append(f"{tool} refuses {path}:\n{result.stdout}{result.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--gui", action="store_true")
    args = parser.parse_args()
    faults = []

    version = subprocess.run([args.cli, "--version"], capture_output=True, text=True, check=True).stdout.split()[-1]
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        installed = set()
        for folder, _, files in os.walk(prefix):
            for name in files:
                installed.add(os.path.relpath(os.path.join(folder, name), prefix))

        def present(path):
            if path not in installed:
                faults.append(f"{path} is not installed")
                return False
            return True

        wanted = ["bin/quorvel-cli", "share/bash-completion/completions/quorvel-cli",
                  "share/quorvel/samples/two-buildings.kbr", "share/quorvel/samples/facade.kbr",
                  "share/quorvel/samples/facade.png", "share/quorvel/samples/facade-buildings.kbr"]
        pages = ["quorvel-cli.1"]
        if args.gui:
            wanted += ["bin/quorvel", "share/applications/quorvel.desktop", "share/mime/packages/quorvel.xml",
                       "share/icons/hicolor/scalable/apps/quorvel.svg",
                       "share/icons/hicolor/scalable/mimetypes/application-x-kobaru.svg"]
            pages.append("quorvel.1")
        for path in wanted:
            present(path)
        for path in sorted(installed):
            if not path.startswith(("bin/", "share/")):
                faults.append(f"{path} is installed outside bin/ and share/")

        # Manual pages: the sources as written, gzip'd without a time stamp or a name, so every build
        # of the package holds the same bytes.
        for page in pages:
            path = f"share/man/man1/{page}.gz"
            if not present(path):
                continue
            with open(os.path.join(prefix, path), "rb") as compressed:
                data = compressed.read()
            flags, mtime = data[3], struct.unpack("<I", data[4:8])[0]
            if mtime != 0 or flags & 0x08:
                faults.append(f"{path} keeps a time stamp or file name in its gzip header (gzip -n leaves them out)")
            with open(os.path.join(args.source, "res", "man", page), "rb") as source:
                if gzip.decompress(data) != source.read():
                    faults.append(f"{path} is not res/man/{page} as it is now")

        if args.gui:
            # Every fixed-size icon is as large as its folder says.
            for size in ICON_SIZES:
                for icon in ("apps/quorvel.png", "mimetypes/application-x-kobaru.png"):
                    path = f"share/icons/hicolor/{size}x{size}/{icon}"
                    if present(path) and png_size(os.path.join(prefix, path)) != (size, size):
                        faults.append(f"{path} is {png_size(os.path.join(prefix, path))} pixels, not {size}x{size}")

            # The AppStream entry: valid, launching the desktop entry, of this version.
            metainfo = [path for path in installed if path.startswith("share/metainfo/")]
            if len(metainfo) != 1:
                faults.append(f"one AppStream file in share/metainfo/ wanted, found {metainfo}")
            else:
                path = os.path.join(prefix, metainfo[0])
                component = ElementTree.parse(path).getroot()
                if os.path.basename(path) != component.findtext("id") + ".metainfo.xml":
                    faults.append(f"{metainfo[0]} is not named after its id {component.findtext('id')}")
                if component.findtext("launchable[@type='desktop-id']") != "quorvel.desktop":
                    faults.append(f"{metainfo[0]} does not launch quorvel.desktop")
                releases = [release.get("version") for release in component.iter("release")]
                if version not in releases:
                    faults.append(f"{metainfo[0]} has the releases {releases}, not {version} (quorvel-cli --version)")
                screenshot = component.findtext("screenshots/screenshot/image") or ""
                if not screenshot.endswith("/docs/screenshot.png"):
                    faults.append(f"the screenshot of {metainfo[0]} is {screenshot!r}, not the README's picture")
                validate(faults, "appstreamcli", ["validate", "--no-net", "--pedantic"], path)
            validate(faults, "desktop-file-validate", [], os.path.join(prefix, "share/applications/quorvel.desktop"))

        # The package's own documents, of the programs' version.
        if sys.platform.startswith("linux"):
            present("share/doc/quorvel/copyright")
            if present("share/doc/quorvel/changelog.Debian.gz"):
                with gzip.open(os.path.join(prefix, "share/doc/quorvel/changelog.Debian.gz"), "rt") as changelog:
                    first = changelog.readline()
                if not first.startswith(f"quorvel ({version}-"):
                    faults.append(f"the package's changelog begins {first.strip()!r}, not with version {version}-N "
                                  f"(quorvel-cli --version)")

    for fault in faults:
        print(f"FAULT: {fault}\n")
    if faults:
        print(f"{len(faults)} fault(s) in the installed tree")
        return 1
    print(f"the installed tree holds the {len(installed)} files the package needs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
