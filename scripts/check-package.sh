#!/usr/bin/env bash
# Checks the Debian package as an office gets it, on this machine: lintian reports no error and no
# warning; it installs with apt-get; the installed quorvel-cli prints the worked example's
# comparison; the installed program shows its main window under a private X server; the desktop
# opens .kbr files with it; the manual pages, the completion and the AppStream entry are where they
# belong; and removing it with --purge leaves no file of it behind.
#   scripts/check-package.sh [PACKAGE.deb]     (default: the newest build/package/quorvel_*.deb)
# Run by `make package-check`, after `make package`. It really installs the package (as root, or
# through sudo), and purges it again at the end whatever happened; it refuses to run where quorvel
# is installed already.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

deb=${1:-}
if [[ -z $deb ]]; then
  deb=$(ls -t "$root"/build/package/quorvel_*.deb 2>/dev/null | head -n 1)
  if [[ -z $deb ]]; then
    echo "no build/package/quorvel_*.deb: run make package first" >&2
    exit 2
  fi
fi
deb=$(realpath "$deb")
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi

installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' quorvel 2>/dev/null) == installed ]]; }
if [[ -n $(dpkg-query -W -f='${db:Status-Status}' quorvel 2>/dev/null | grep -v '^not-installed$') ]]; then
  echo "quorvel is installed on this machine already (or its settings are left): this check installs and" >&2
  echo "purges its own, so remove it first: apt-get remove --purge quorvel" >&2
  exit 2
fi

work=$(mktemp -d)
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
step() { printf '\n== %s\n' "$*"; }
finish() {
  if installed; then
    step "purging quorvel after the check was interrupted"
    "${sudo[@]}" apt-get remove --purge -y -q quorvel >/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT

step "lintian $(basename "$deb")"
# Informational notes are shown too; errors and warnings fail the check.
if ! lintian --display-info --fail-on error,warning "$deb"; then
  fail "lintian reports errors or warnings"
fi
echo "(lintian done)"

step "apt-get install $(basename "$deb")"
if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb"; then
  echo "FAILED: the package does not install" >&2
  exit 1
fi
dpkg -L quorvel | sort >"$work/files"
echo "dpkg -L quorvel:"
sed 's/^/  /' "$work/files"

step "the package's version and dependencies"
version=$(dpkg-query -W -f='${Version}' quorvel)
program_version=$(/usr/bin/quorvel-cli --version | awk '{print $2}')
echo "package $version, quorvel-cli $program_version, quorvel $(/usr/bin/quorvel --version | awk '{print $2}')"
[[ $version == "$program_version"-* ]] || fail "the package's version $version is not the programs' $program_version"
[[ $(/usr/bin/quorvel --version) == "quorvel $program_version" ]] || fail "quorvel --version is not $program_version"
depends=$(dpkg-query -W -f='${Depends}' quorvel)
echo "Depends: $depends"
for needed in libqt6widgets6 qt6-translations-l10n fonts-ipafont-gothic; do
  [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed"
done

step "/usr/bin/quorvel-cli compare /usr/share/quorvel/samples/two-buildings.kbr --left 1 --right 2"
sample=/usr/share/quorvel/samples/two-buildings.kbr
cat >"$work/efficiency" <<'EOF'
建造物1 のクオベル効率を 1 とすると

建造物2 のクオベル効率は 6.400 です。つまり、

クオベル効率により圧迫感が増加しています。このため、

建造物2 は 建造物1 にくらべ 0.629 倍遠くに見える事になります
( つまり、圧迫感が増えた分だけ近く見えます。)

同様に建物の前の敷地面積も見かけ上 0.395 倍広く感じられる事になります
( つまり、圧迫感が増えた分だけ狭く見えます。)
EOF
cp "$work/efficiency" "$work/priced"
printf '\n建造物2 の場合、クオベル効率によって 3628291 円、損をすることになります\n' >>"$work/priced"
/usr/bin/quorvel-cli compare "$sample" --left 1 --right 2 >"$work/out" 2>&1
cat "$work/out"
diff -u "$work/efficiency" "$work/out" || fail "quorvel-cli compare does not print the worked example's texts"
/usr/bin/quorvel-cli compare "$sample" --left 1 --right 2 --price 10000000 >"$work/out" 2>&1
diff -u "$work/priced" "$work/out" ||
  fail "quorvel-cli compare --price 10000000 does not print the worked example's texts"

step "/usr/bin/quorvel under a private X server"
# A home of its own, so the run reads no one's settings and leaves nothing in root's.
mkdir -p "$work/home"
cat >"$work/show-window.sh" <<'EOF'
/usr/bin/quorvel &
program=$!
# The title of a start without a document.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Taf Quorvel Ver 2\.0$' 2>/dev/null | head -n 1)
status=1
if [[ -n $window ]]; then
  geometry=$(xdotool getwindowgeometry "$window" | tail -n +2 | xargs)
  echo "main window $window: \"$(xdotool getwindowname "$window")\", $geometry"
  status=0
fi
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit $status
EOF
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  "$root/scripts/run-under-xvfb.sh" bash "$work/show-window.sh" || fail "/usr/bin/quorvel showed no main window"

step "the desktop: xdg-mime, the MIME database, the desktop entry, the AppStream entry"
default=$(HOME=$work/home xdg-mime query default application/x-kobaru)
echo "xdg-mime query default application/x-kobaru: $default"
[[ $default == quorvel.desktop ]] || fail ".kbr files do not open with quorvel.desktop"
grep -H 'application/x-kobaru' /usr/share/mime/globs2 || fail "the MIME database does not know *.kbr"
desktop-file-validate /usr/share/applications/quorvel.desktop || fail "desktop-file-validate refuses the entry"
metainfo=$(grep -l '<launchable type="desktop-id">quorvel.desktop<' /usr/share/metainfo/*.xml 2>/dev/null)
if [[ -z $metainfo ]]; then
  fail "no AppStream entry in /usr/share/metainfo/ launches quorvel.desktop"
else
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
fi

step "the manual pages and the bash completion"
for page in quorvel quorvel-cli; do
  path=$(man -w "$page") || fail "man finds no page $page"
  echo "man $page: $path"
  man -P cat "$page" 2>/dev/null | grep -q 'EXIT STATUS' || fail "man $page shows no EXIT STATUS"
done
offered=$(bash --norc --noprofile -c 'source /usr/share/bash-completion/completions/quorvel-cli
  COMP_WORDS=(quorvel-cli com); COMP_CWORD=1; _quorvel_cli; echo "${COMPREPLY[*]}"')
echo "quorvel-cli com<TAB>: $offered"
[[ $offered == compare ]] || fail "the completion does not complete com to compare"

step "apt-get remove --purge quorvel"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q quorvel ||
  fail "the package does not remove"
left=0
while read -r path; do
  [[ -e $path || -L $path ]] || continue
  # A folder stays where other packages own it too, or it holds what is not ours.
  if [[ -d $path && ! -L $path ]]; then
    if dpkg-query -S "$path" >/dev/null 2>&1 || [[ -n $(ls -A "$path") ]]; then continue; fi
  fi
  echo "left behind: $path"
  left=$((left + 1))
done <"$work/files"
# What the triggers registered (MIME database, desktop database) is gone with it.
registered=$(grep -rlI -e 'x-kobaru' -e 'quorvel' /usr/share/mime /usr/share/applications 2>/dev/null)
if [[ -n $registered ]]; then
  echo "still registered in: $registered"
  left=$((left + 1))
fi
if ((left > 0)); then
  fail "the purge left files of the package behind"
else
  echo "nothing of the package is left"
fi

echo
if ((failures > 0)); then
  echo "package check FAILED: $failures check(s) above"
  exit 1
fi
echo "package check passed: $(basename "$deb")"
