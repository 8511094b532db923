#!/usr/bin/env bash
# Installs the checker's pinned node-sql-parser (package-lock.json) into DIR/node_modules with
# npm ci. Nothing to do when DIR already holds this lock file's packages.
#   tools/sqlcheck/install.sh DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="${1:?usage: install.sh DIR}"
for tool in node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "sqlcheck: $tool is not on the PATH; scripts/setup installs Debian's nodejs and npm" >&2
        exit 1
    fi
done
mkdir -p "$dir"
# One install at a time in a folder (setup and ctest may both ask).
exec 9>"$dir/.install.lock"
flock 9
if cmp -s "$here/package-lock.json" "$dir/package-lock.json" \
    && [ -f "$dir/node_modules/node-sql-parser/package.json" ]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dir/"
echo "sqlcheck: npm ci in $dir"
(cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
