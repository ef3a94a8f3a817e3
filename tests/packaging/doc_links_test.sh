#!/usr/bin/env bash
# Installs the build into a temporary prefix and follows every relative link of the
# installed Markdown files: each must name a file installed under that prefix and, with
# a #fragment, a heading of that file. Code (fenced blocks, `spans`) is not read.
# usage: doc_links_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "doc links test: install failed" >&2; exit 1; }
prefix="$(cd "$prefix" && pwd -P)"
export LC_ALL=C.UTF-8

# The Markdown outside code: fenced blocks dropped, code spans blanked.
prose() {
    awk '/^[ \t]*(```|~~~)/ { fenced = !fenced; next } !fenced { gsub(/`[^`]*`/, "``"); print }' "$1"
}

# The fragments the headings of a Markdown file answer to: lower case, punctuation
# dropped, spaces as hyphens, and -1, -2, ... after a repeat.
anchors() {
    prose "$1" | sed -nE 's/^#{1,6}[ \t]+(.*[^ \t#])[ \t#]*$/\1/p' |
        sed -E 's/\[([^]]*)\]\([^)]*\)/\1/g' | tr '[:upper:]' '[:lower:]' |
        sed -E 's/[^[:alnum:] _-]//g; s/ /-/g' |
        awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}

broken=0
links=0
while IFS= read -r -d '' doc; do
    dir="$(dirname "$doc")"
    while IFS= read -r target; do
        case "$target" in
        *://* | mailto:* | "") continue ;;
        esac
        links=$((links + 1))
        path="${target%%#*}"
        fragment=""
        [[ "$target" == *"#"* ]] && fragment="${target#*#}"
        file="$doc"
        [ -n "$path" ] && file="$dir/$path"
        where="${doc#"$prefix"/}: $target"
        if [ ! -e "$file" ]; then
            echo "doc links test: $where: no such file installed" >&2
            broken=1
            continue
        fi
        real="$(realpath "$file")"
        if [[ "$real" != "$prefix"/* ]]; then
            echo "doc links test: $where: leads outside the install" >&2
            broken=1
            continue
        fi
        if [ -n "$fragment" ] && ! anchors "$real" | grep -qxF -- "$fragment"; then
            echo "doc links test: $where: no such heading" >&2
            broken=1
        fi
    done < <(prose "$doc" | grep -oE '\]\([^) ]*' | sed 's/^](//'
             prose "$doc" | sed -nE 's/^ {0,3}\[[^]]+\]:[ \t]+([^ \t]+).*/\1/p'
             prose "$doc" | grep -oiE '<img[^>]* src="[^"]*"' | sed -E 's/.*src="//; s/"$//')
done < <(find "$prefix" -name '*.md' -print0)
[ "$broken" = 0 ] || exit 1
[ "$links" -gt 0 ] || { echo "doc links test: no relative link found in the installed docs" >&2; exit 1; }
echo "doc links test: $links relative links of the installed docs lead to installed files"
