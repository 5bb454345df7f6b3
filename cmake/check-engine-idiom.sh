#!/usr/bin/env bash
# Plug-in and game code is engine code: it calls the engine's API on the
# engine's value types, never the standard library's members. Lists every
# line that does and fails when there is one.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
pattern='push_back|\.size\(\)|\.empty\(\)|\.c_str\(\)|std::vector|std::string\b|std::unordered_map|std::make_shared|std::make_unique|std::to_string|std::filesystem|std::optional'
dirs=()
for d in Plugins/*/Source/*/Public Plugins/*/Source/*/Private Source; do
  [ -d "$d" ] && dirs+=("$d")
done
# std::string_view is the engine layer's own parameter type for text, not a container.
hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "${dirs[@]}" | sed 's/std::string_view/string_view/g' | grep -E "$pattern")
if [ -n "$hits" ]; then
  echo "Standard-library calls on engine types (use the engine's API):"
  echo "$hits"
  exit 1
fi
echo "Plug-in and game code uses the engine's API only."
