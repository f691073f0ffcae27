#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages/*.txt that are not yet present.
# Does nothing (and needs no network) when everything is installed already.
#   scripts/install-deps.sh [LIST...]
# The lists named in `on_request` (making and checking the Debian package) are installed only when
# named: scripts/install-deps.sh package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
on_request=(package)

lists=()
for list in "$here"/packages/*.txt; do
  name=$(basename "$list" .txt)
  [[ " ${on_request[*]} " == *" $name "* ]] || lists+=("$list")
done
for name in "$@"; do
  if [[ ! -f $here/packages/$name.txt ]]; then
    echo "no package list $here/packages/$name.txt" >&2
    exit 2
  fi
  lists+=("$here/packages/$name.txt")
done

mapfile -t wanted < <(cat "${lists[@]}" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
