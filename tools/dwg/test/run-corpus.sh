#!/usr/bin/env bash
# Converts every DWG in a folder and checks each result with ezdxf.
#
#   test/run-corpus.sh CORPUS_DIR OUT_DIR
#
# Prints one line per file: "ok NAME entities=N" (model space entities that ezdxf reads
# back) or "fail NAME reason". A file the converter rejects cleanly (exit 2) is an accepted
# outcome; a crash (any other exit code), a timeout or a DXF that ezdxf cannot read is not.
# Exits 0 when every file had an accepted outcome, 1 otherwise.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 CORPUS_DIR OUT_DIR" >&2
  exit 2
fi
corpus="$1"
out="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
python=/usr/bin/python3

if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "run-corpus: $python cannot import ezdxf (install python3-ezdxf)" >&2
  exit 1
fi
mkdir -p "$out" || exit 1

shopt -s nullglob nocaseglob
files=("$corpus"/*.dwg)
shopt -u nocaseglob
if [ ${#files[@]} -eq 0 ]; then
  echo "run-corpus: no .dwg files in $corpus" >&2
  exit 1
fi

passed=0
failed=0
for dwg in "${files[@]}"; do
  name="$(basename "$dwg")"
  dxf="$out/${name%.*}.dxf"
  err="$out/${name%.*}.stderr"
  rm -f "$dxf"
  timeout 60 node "$here/dwg2dxf.mjs" "$dwg" "$dxf" 2>"$err"
  rc=$?
  if [ $rc -eq 0 ]; then
    count="$("$python" - "$dxf" 2>&1 <<'EOF'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(len(doc.modelspace()))
EOF
)"
    if [[ "$count" =~ ^[0-9]+$ ]]; then
      echo "ok $name entities=$count"
      passed=$((passed + 1))
    else
      echo "fail $name unreadable DXF: $(printf '%s' "$count" | tail -n 1)"
      failed=$((failed + 1))
    fi
  elif [ $rc -eq 2 ]; then
    reason="$(grep -v '^skipped ' "$err" | head -n 1)"
    [ -f "$dxf" ] && { echo "fail $name exit 2 but left $dxf"; failed=$((failed + 1)); continue; }
    echo "fail $name ${reason:-rejected}"
    passed=$((passed + 1))
  elif [ $rc -eq 124 ]; then
    echo "fail $name timeout"
    failed=$((failed + 1))
  else
    echo "fail $name crash (exit $rc): $(grep -v '^skipped ' "$err" | head -n 1)"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
