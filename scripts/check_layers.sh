#!/usr/bin/env bash
# Fails on an #include that crosses the layers the wrong way. The arrows point one way only:
# window -> records -> engine, window -> engine, everything -> platform, setup -> platform only;
# resources is data that uses platform's template types; the engine includes the standard library,
# its own headers and the plain settings record, nothing else. The engine's services are the seam
# between the engine and the window, which defines them: no other layer includes them.
#
# Inside window/ the files stand in one order, from the bottom up; a file includes (and so calls)
# only its own header and those of files below it, so no two window files call each other in a
# loop. The engine's services header counts as window/services.cpp, which alone defines them:
#   layout            where the board sits, which pixels are which cells; pure geometry
#   main_window       the MainWindow record: the top-level window, the client area, what they own
#   board_painter     palette, block shapes, the board's paint       (layout, main_window)
#   accessibility     what a screen reader reads: board cells, names (layout, main_window)
#   status            status bar texts, title line, preview          (board_painter, main_window)
#   invalidation      cells and the client area marked for repaint   (layout, main_window)
#   sounds            the three sounds
#   timer_and_close   the game timer and the window's close          (main_window)
#   translation       Qt's own texts in the game's language
#   program_identity  the name desktops know the game by, where the packaged copy keeps its files
#   results           a finished game offered to the highscore table (main_window)
#   services          the engine's window services, each a call into one of the files above
#   help_and_about    help files and the About dialog                (main_window)
#   difficulty        the Difficulty command                         (services)
#   shut_down         the main window's shut-down                    (main_window, services)
#   session_end       signals and lost windows end the game in order (main_window, services)
#   commands          menu, keys, the guard, the command table, language (the files above)
#   game_window       the Qt edge: its events call the handlers      (commands, shut_down, ...)
#   creation          the main window's creation and first show     (game_window, commands, ...)
#   main              the program: start-up and the message loop
# A window file missing from this list is reported: a new one takes its place in it.
# Usage: check_layers.sh [SOURCE_ROOT]   (default: the repository)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}

window_order=(layout main_window board_painter accessibility status invalidation sounds timer_and_close translation
              program_identity results services help_and_about difficulty shut_down session_end commands
              game_window creation main)
declare -A window_rank=()
for i in "${!window_order[@]}"; do window_rank[${window_order[$i]}]=$i; done

# Folder: the project folders its files may include from.
declare -A allowed=(
  [engine]="engine"
  [platform]="platform"
  [resources]="resources platform"
  [records]="records engine platform resources"
  [window]="window records engine platform resources"
  [setup]="setup platform"
)

quoted='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angled='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'
bad=0
report() { echo "$1: $2"; bad=1; }

for layer in "${!allowed[@]}"; do
  [[ -d $top/$layer ]] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$top"/}
    stem=${rel##*/}; stem=${stem%.*}
    if [[ $layer == window && -z ${window_rank[$stem]+set} ]]; then
      report "$rel" "not in the window order"
    fi
    while IFS= read -r line; do
      if [[ $line =~ $quoted ]]; then
        target=${BASH_REMATCH[1]}
        folder=${target%%/*}
        [[ $target == */* ]] || { report "$rel" "include without its folder: $target"; continue; }
        if [[ $layer == engine && $target == records/settings.h ]]; then continue; fi
        if [[ $target == engine/window_services.h && $layer != engine && $layer != window ]]; then
          report "$rel" "includes $target"
          continue
        fi
        [[ " ${allowed[$layer]} " == *" $folder "* ]] || report "$rel" "includes $target"
        if [[ $layer == window && -n ${window_rank[$stem]+set} ]]; then
          case $target in
            engine/window_services.h) below=services ;;
            window/*) below=${target#window/}; below=${below%.*} ;;
            *) continue ;;
          esac
          if [[ -z ${window_rank[$below]+set} ]]; then
            report "$rel" "includes $target, which is not in the window order"
          elif [[ $below != "$stem" ]] && ((window_rank[$below] >= window_rank[$stem])); then
            report "$rel" "includes $target, which comes after it in the window order"
          fi
        fi
      elif [[ $layer == engine && $line =~ $angled ]]; then
        # Standard library headers only: no Qt, no system headers.
        header=${BASH_REMATCH[1]}
        [[ $header =~ ^[a-z_]+$ ]] || report "$rel" "includes <$header>"
      fi
    done <"$file"
  done < <(find "$top/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
exit "$bad"
