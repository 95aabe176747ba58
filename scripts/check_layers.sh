#!/usr/bin/env bash
# Checks that every include of the program's folders points down the
# layers: each folder may include only itself and the folders listed for it
# below. Prints each include that runs back up or sideways and fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# folder: the folders below it that it may include
declare -A allowed=(
  [kb]=""
  [inference]="kb"
  [files]="kb"
  [codegen]="kb files"
  [interop]="kb inference files codegen"
  [simulation]="kb inference files codegen interop"
  [resources]=""
  [toolkit]="kb inference files codegen interop resources"
  [editors]="kb inference files codegen interop resources toolkit"
  [views]="kb inference files codegen interop simulation resources toolkit"
  [qt]="kb inference files codegen resources toolkit"
  [shell]="kb inference files codegen interop simulation resources toolkit editors views qt"
  [cli]="kb inference files codegen interop simulation"
)

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line include; do
    target="${include#*\"}"
    target="${target%%/*}"
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *)
        echo "layers: $file:$line includes $target/, above or beside $folder/" >&2
        status=1
        ;;
    esac
  done < <(grep -rnE '^#include "[a-z_]+/' "$folder" --include='*.cpp' --include='*.h' || true)
done
for folder in */; do
  folder="${folder%/}"
  case "$folder" in
    build* | bench | docs | examples | packaging | scripts | tests) continue ;;
  esac
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "layers: $folder/ has no place in the layers; add it to scripts/check_layers.sh" >&2
    status=1
  fi
done
exit $status
