#!/usr/bin/env bash
# Fails when a layer includes what lies above it or beside it. Run by `make test`.
#   core:     pure C++: no Qt, no image kit, no gui, no cli (the header-only nlohmann-json is allowed:
#             the figures' JSON is written there, for the command-line tool and the clipboard alike)
#   imagekit: no Qt, no core, no gui, no cli
#   render:   painting without windows (Qt's painting, no widgets): no image kit, no gui, no cli
#   gui:      no cli; and only gui/app, the window, includes gui/app
#   cli:      no gui: it paints its reports and graphs with render, as the window does
# and inside the core, one way too: model <- evaluation <- document
#   core/model:      figures, archive, geometry: no evaluation, no document
#   core/evaluation: weights, spectra, registered buildings: no document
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

for layer in core imagekit render gui cli; do
  [[ -d $src/$layer ]] || { echo "missing layer folder: $src/$layer"; exit 1; }
done

check core 'Q[A-Za-z]*[>"/]|Qt[A-Za-z]*/|imagekit/|gui/|cli/' 'Qt, the image kit, gui or cli'
check imagekit 'Q[A-Za-z]*[>"/]|Qt[A-Za-z]*/|core/|gui/|cli/' 'Qt, the core, gui or cli'
# Widgets need a window system, which the command-line tool must do without.
widgets='QtWidgets/|QtPrintSupport/|Q(Widget|Dialog|Application|Label|PushButton|MessageBox|Printer)[>"]'
check render "imagekit/|gui/|cli/|$widgets" 'the image kit, gui, cli or Qt widgets'
check gui 'cli/' 'cli'
check cli 'gui/' 'gui (what it shares with the window is in render)'
for part in common tools view attributes evaluation guide; do
  [[ -d $src/gui/$part ]] && check "gui/$part" 'gui/app/' 'the main window (gui/app)'
done
check core/model 'core/(evaluation|document)/' 'the evaluation or the document'
check core/evaluation 'core/document/' 'the document'
# Every include of the project's own headers names its layer from src/.
for layer in core imagekit render gui cli; do
  check "$layer" '(model|evaluation|document|app|view|tools|common|attributes|guide)/' \
    'a header without its layer (write "core/model/…", "gui/tools/…")'
done

((status == 0)) && echo "layers: every include points down or sideways within its layer"
exit $status
