#!/usr/bin/env bash
# Fails when a link in the tree's Markdown files leads outside the tree or to nothing: every
# link names a file or folder of the repository by its path from the linking file, so the
# documents read the same in any clone, and a link to a heading of a Markdown file names one it
# has. Folders named build* and hidden ones are not read.
#
#   bash CheckDocumentLinks.sh <source tree>
set -euo pipefail

root=$(realpath "${1:?give the source tree}")
cd "$root"
mapfile -d '' documents < <(find . -mindepth 1 \( -path './build*' -o -path './.*' \) -prune -o \
    -type f -name '*.md' -printf '%P\0' | sort -z)

# The anchors of a Markdown file's headings, one a line, as the usual renderers make them:
# lower case, punctuation dropped, spaces as hyphens.
anchors() {
    sed -n 's/^#\{1,6\} \{1,\}//p' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/[^[:alnum:] _-]//g; s/ /-/g'
}

faults=()
links=0
for document in "${documents[@]}"; do
    folder=$(dirname "$document")
    # Inline links [text](target "title") and reference definitions [name]: target, each
    # with its line number.
    while IFS=: read -r number target; do
        links=$((links + 1))
        where="$document:$number: $target"
        path=${target#<}
        path=${path%>}
        if [[ $path =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]]; then
            faults+=("$where: leads outside the repository")
            continue
        fi
        anchor=""
        [[ $path == *#* ]] && anchor=${path#*#}
        path=${path%%#*}
        if [[ -z $path ]]; then
            path=$(basename "$document")
        fi
        if [[ $path == /* ]]; then
            faults+=("$where: an absolute path; name the file by its path from $document")
            continue
        fi
        resolved=$(realpath -m "$folder/$path")
        if [[ $resolved/ != "$root"/* ]]; then
            faults+=("$where: leads outside the repository")
        elif [[ ! -e $resolved ]]; then
            faults+=("$where: no such file in the repository")
        elif [[ -n $anchor && $resolved == *.md ]] && ! anchors "$resolved" | grep -qxF -- "$anchor"; then
            faults+=("$where: no such heading in $(realpath --relative-to="$root" "$resolved")")
        fi
    done < <(grep -noE '\]\([^) ]+' "$document" | sed 's/:\](/:/'
             grep -noE '^ {0,3}\[[^]]+\]: *[^ ]+' "$document" | sed -E 's/^([0-9]+): *\[[^]]+\]: */\1:/')
done

if [[ ${#faults[@]} -gt 0 ]]; then
    printf '%s\n' "${faults[@]}"
    echo "${#faults[@]} of $links links in ${#documents[@]} Markdown files lead outside the repository or to nothing"
    exit 1
fi
echo "document links: $links links in ${#documents[@]} Markdown files, each to a file of the repository"
