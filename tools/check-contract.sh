#!/usr/bin/env bash
# Checks that each back end of the form layer (src/vcl/<back end>/) sees nothing of the core but
# the contract: every header it includes with quotes is one of its own folder's or one of
# src/vcl/contract/. The build enforces the same with its include paths; this names the line.
set -euo pipefail
cd "$(dirname "$0")/.."
contract=$(cd src/vcl/contract && ls)
status=0
for folder in src/vcl/*/; do
  folder=${folder%/}
  [ "$(basename "$folder")" = contract ] && continue
  while IFS= read -r -d '' file; do
    while IFS=: read -r line header; do
      if [ -e "$folder/$header" ] || grep -qxF "$header" <<<"$contract"; then
        continue
      fi
      echo "$file:$line: includes \"$header\", which is neither its back end's nor the contract's"
      status=1
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
[ $status -eq 0 ] && echo "contract: each back end includes only its own headers and the contract's"
exit $status
