#!/usr/bin/env bash
# Writes README.txt, the text that ships beside Varpoke.exe: plain text with
# Windows line ends, from packaging/windows/README.txt.in. What it shares
# with README.md - the option table, the exit codes, the security notes - is
# taken from README.md's sections of those names, with the Markdown removed,
# so that the two texts cannot tell different stories.
#
#   scripts/windows_readme.sh README.md TEMPLATE VERSION OUTPUT
#
# Fails, naming what it missed, when a section it takes is gone from README.md.
set -euo pipefail

markdown=${1:?usage: $0 README.md TEMPLATE VERSION OUTPUT}
template=${2:?usage: $0 README.md TEMPLATE VERSION OUTPUT}
version=${3:?usage: $0 README.md TEMPLATE VERSION OUTPUT}
output=${4:?usage: $0 README.md TEMPLATE VERSION OUTPUT}

# The Linux note on passwords in the command line; README.txt has its own.
linux_only_note='Passwords visible to no one'

# section NAME [first-table]: the lines under "## NAME" up to the next "## ";
# with first-table only that section's first table.
section() {
  awk -v name="$1" -v only_table="${2:-}" '
    /^## / { inside = ($0 == "## " name); next }
    !inside { next }
    only_table == "first-table" {
      if ($0 ~ /^\|/) { in_table = 1; print; next }
      if (in_table) exit
      next
    }
    { print }' "$markdown"
}

# without_note TITLE: drops the bullet whose bold title starts with TITLE.
without_note() {
  awk -v title="$1" '
    /^- / { skipping = (index($0, "- **" title) == 1) }
    /^$/ { skipping = 0 }
    !skipping { print }'
}

# plain: Markdown to plain text. A table row becomes its first cell at two
# blanks, the other cells wrapped below it at six ("Header: cell" for a
# third column); code spans and bold lose their marks; code fences go.
plain() {
  awk '
    function strip(text) {
      gsub(/`/, "", text); gsub(/\*\*/, "", text)
      sub(/^ +/, "", text); sub(/ +$/, "", text)
      return text
    }
    function wrap(text, indent,    words, count, i, line) {
      count = split(text, words, / +/)
      line = indent
      for (i = 1; i <= count; i++) {
        if (line != indent && length(line) + 1 + length(words[i]) > 76) {
          print line
          line = indent
        }
        line = (line == indent) ? line words[i] : line " " words[i]
      }
      if (line != indent) print line
    }
    /^\|/ {
      row = $0
      sub(/^\| */, "", row); sub(/ *\|$/, "", row)
      cells = split(row, cell, / \| /)
      if (row ~ /^-+(\|-+)*$/ || row ~ /^---/) { next }
      if (!in_table) {
        in_table = 1
        for (i = 1; i <= cells; i++) header[i] = strip(cell[i])
        next
      }
      print "  " strip(cell[1])
      for (i = 2; i <= cells; i++) {
        text = strip(cell[i])
        if (i >= 3) text = header[i] ": " text
        wrap(text, "      ")
      }
      next
    }
    { in_table = 0 }
    /^```/ { next }
    # Other lines keep their indent; one made too long is wrapped at it.
    {
      match($0, /^ */)
      lead = substr($0, 1, RLENGTH)
      text = lead strip($0)
      if (length(text) > 76) wrap(strip($0), lead); else print text
    }' | cat -s
}

# nonempty NAME TEXT: TEXT, or a failure naming the section.
nonempty() {
  if [[ -z ${2//[$'\n ']/} ]]; then
    echo "$0: README.md has no section \"$1\" (or it is empty)" >&2
    return 1
  fi
  printf '%s\n' "$2"
}

main() {
  local options exit_codes security
  options=$(nonempty Options "$(section Options | plain)")
  exit_codes=$(nonempty "Exit codes" "$(section "Exit codes" first-table | plain)")
  if ! section Security | grep -qF -- "- **$linux_only_note"; then
    echo "$0: README.md's Security section has no note \"$linux_only_note\"" >&2
    return 1
  fi
  security=$(nonempty Security "$(section Security | without_note "$linux_only_note" | plain)")
  # Each marker alone on its line in the template.
  awk -v version="$version" -v options="$options" -v exit_codes="$exit_codes" \
      -v security="$security" '
    function trimmed(text) { sub(/^\n+/, "", text); sub(/\n+$/, "", text); return text }
    $0 == "@OPTIONS@" { print trimmed(options); next }
    $0 == "@EXIT_CODES@" { print trimmed(exit_codes); next }
    $0 == "@SECURITY@" { print trimmed(security); next }
    { gsub(/@VERSION@/, version); print }' "$template" |
    sed 's/$/\r/' > "$output.tmp"
  mv "$output.tmp" "$output"
}

main "$@"
