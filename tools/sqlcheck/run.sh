#!/usr/bin/env bash
# Runs the T-SQL check (check) or its seeded faults (seeded) over the catalogue that the test
# tst_sql_catalogue wrote into DIR, with the parser that install.sh put there.
#   tools/sqlcheck/run.sh check|seeded DIR SRC
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
what="${1:?usage: run.sh check|seeded DIR SRC}"
dir="${2:?usage: run.sh check|seeded DIR SRC}"
src="${3:?usage: run.sh check|seeded DIR SRC}"
if ! command -v node >/dev/null 2>&1; then
    echo "FAIL node is not on the PATH: no statement was parsed (scripts/setup installs Debian's nodejs)"
    exit 1
fi
case "$what" in
    check) script="$here/check.js" ;;
    seeded) script="$here/seeded.js" ;;
    *) echo "run.sh: unknown $what" >&2; exit 2 ;;
esac
exec node "$script" --modules "$dir" --catalogue "$dir/sqlserver-statements.jsonl" \
    --builders "$dir/sqlserver-builders.txt" --src "$src" --allow "$here/allow-list.json"
