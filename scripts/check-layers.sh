#!/usr/bin/env bash
# Fails when a layer includes what lies above it or beside it. Run by `make test`.
#   lens:     what the image kit and the core both know of lenses: pure C++ constants, nothing of the
#             project and no Qt
#   core:     pure C++: no Qt, no image kit, no gui, no cli (the header-only nlohmann-json is allowed:
#             the figures' JSON is written there, for the command-line tool and the clipboard alike)
#   imagekit: no Qt, no core, no gui, no cli
#   render:   painting without windows (Qt's painting, no widgets): no image kit, no gui, no cli
#   gui:      no cli; and inside it, rooms in this order, each including only the rooms below it:
#               common                          widgets' helpers: units, messages, pictures, command ids
#               tools                           the tool framework and the tools' environment and prompts
#               attributes, evaluation, guide   the commands and windows of each subsystem, side by side:
#                                               none includes another
#               view                            the view: binds the commands to the tools, asks through
#                                               every dialog
#               app                             the main window and the program
#   cli:      no gui: it paints its reports and graphs with render, as the window does
# and inside the core, one way too: model <- evaluation <- document
#   core/model:      figures, archive, geometry: no evaluation, no document
#   core/evaluation: weights, spectra, registered buildings: no document
# Last, no folder of src reaches itself through the includes of others: the folders' include graph
# (core/model, gui/view, cli, …) has no cycle, whatever the rules above allow.
# Usage: check-layers.sh [SRC_DIR]   (default: the src folder beside this script)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

status=0
check() {
  local layer=$1 forbidden=$2 what=$3
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($forbidden)" \
    "$src/$layer" || true)
  if [[ -n $hits ]]; then
    echo "$layer must not include $what:"
    echo "$hits" | sed "s|^$src/|  |"
    status=1
  fi
}

for layer in lens core imagekit render gui cli; do
  [[ -d $src/$layer ]] || { echo "missing layer folder: $src/$layer"; exit 1; }
done

check lens 'Q[A-Za-z]*[>"/]|Qt[A-Za-z]*/|core/|imagekit/|render/|gui/|cli/' 'Qt or any other layer'
check core 'Q[A-Za-z]*[>"/]|Qt[A-Za-z]*/|imagekit/|gui/|cli/' 'Qt, the image kit, gui or cli'
check imagekit 'Q[A-Za-z]*[>"/]|Qt[A-Za-z]*/|core/|gui/|cli/' 'Qt, the core, gui or cli'
# Widgets need a window system, which the command-line tool must do without.
widgets='QtWidgets/|QtPrintSupport/|Q(Widget|Dialog|Application|Label|PushButton|MessageBox|Printer)[>"]'
check render "imagekit/|gui/|cli/|$widgets" 'the image kit, gui, cli or Qt widgets'
check gui 'cli/' 'cli'
check cli 'gui/' 'gui (what it shares with the window is in render)'
# gui's rooms, bottom first; rooms on one line are side by side.
rooms=(common tools 'attributes evaluation guide' view app)
above=''
for ((i = ${#rooms[@]} - 1; i >= 0; i--)); do
  for room in ${rooms[i]}; do
    [[ -d $src/gui/$room ]] || { echo "missing room folder: $src/gui/$room"; exit 1; }
    forbidden=$above
    for side in ${rooms[i]}; do
      [[ $side == "$room" ]] || forbidden="$forbidden $side"
    done
    [[ -n $forbidden ]] && check "gui/$room" "gui/($(echo $forbidden | tr ' ' '|'))/" \
      "a room above it or beside it ($(echo $forbidden | sed 's/ /, /g'))"
  done
  above="$above ${rooms[i]}"
done
check core/model 'core/(evaluation|document)/' 'the evaluation or the document'
check core/evaluation 'core/document/' 'the document'
# Every include of the project's own headers names its layer from src/.
for layer in lens core imagekit render gui cli; do
  check "$layer" '(model|evaluation|document|app|view|tools|common|attributes|guide)/' \
    'a header without its layer (write "core/model/…", "gui/tools/…")'
done

# The include graph between folders: "from to" for every include of a project header from another
# folder. tsort fails on a cycle and names the folders on it.
edges=$(grep -rHE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" |
  sed -nE "s|^$src/(.*)/[^/]*:[[:space:]]*#[[:space:]]*include[[:space:]]*\"(.*)/[^/]*\".*|\1 \2|p" |
  awk '$1 != $2' | sort -u)
if ! cycle=$(echo "$edges" | tsort 2>&1 >/dev/null) || [[ -n $cycle ]]; then
  echo "the folders include each other in a cycle:"
  echo "$cycle" | sed -e "s/^tsort: //" -e "s/^/  /"
  status=1
fi

((status == 0)) && echo "layers: every include points down or sideways within its layer, and no folder reaches itself"
exit $status
