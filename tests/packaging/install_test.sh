#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that everything is
# where a desktop, man and a user look for it, and that the installed files
# are valid. Usage: install_test.sh BUILD_DIR WITH_GUI(0|1)
set -euo pipefail
build="$1"
with_gui="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/nevra-cli
  share/applications/nevra.desktop
  share/mime/packages/nevra.xml
  share/icons/hicolor/scalable/apps/nevra.svg
  share/man/man1/nevra.1
  share/man/man1/nevra-cli.1
  share/nevra/examples/room_fan.nvb
  share/nevra/examples/room_fan.knb
  share/nevra/examples/c/Fuzzy.alg
  share/nevra/examples/c/Fuzzy.h
  share/doc/nevra/README.md
  share/doc/nevra/docs/README.md
)
[ "$with_gui" = 1 ] && expected+=(bin/nevra)
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for program in bin/nevra-cli bin/nevra; do
  [ -f "$prefix/$program" ] && { [ -x "$prefix/$program" ] || fail "$program is not executable"; }
done

# The desktop entry: valid, starts the installed program with the file,
# names an installed icon and only file types the MIME package defines.
entry="$prefix/share/applications/nevra.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = "nevra %f" ] || fail "Exec is '$(key Exec)'"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "no icon $(key Icon)"
mime_xml="$prefix/share/mime/packages/nevra.xml"
xmllint --noout "$mime_xml" "$prefix/share/icons/hicolor/scalable/apps/nevra.svg"
IFS=';' read -r -a types <<<"$(key MimeType)"
[ "${#types[@]}" -eq 2 ] || fail "expected two MIME types, got '$(key MimeType)'"
for type in "${types[@]}"; do
  grep -q "<mime-type type=\"$type\">" "$mime_xml" || fail "$type is not defined in nevra.xml"
done

# The MIME database built from the package recognises both names, and a
# fuzzy system file by its first word.
update-mime-database "$prefix/share/mime"
grep -qx '[0-9]*:application/x-nevra-nvb:\*\.nvb' "$prefix/share/mime/globs2" || fail "no *.nvb glob"
grep -qx '[0-9]*:application/x-nevra-knb:\*\.knb' "$prefix/share/mime/globs2" || fail "no *.knb glob"
grep -aq 'application/x-nevra-nvb' "$prefix/share/mime/magic" || fail "no magic for nvb"
grep -aq 'NEVRA' "$prefix/share/mime/magic" || fail "the magic does not look for the product word"

# The man pages format without warnings, and the CLI page describes every
# verb that nevra-cli's own help lists.
for page in nevra nevra-cli; do
  warnings="$(groff -man -z -ww "$prefix/share/man/man1/$page.1" 2>&1)"
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
cli_page="$prefix/share/man/man1/nevra-cli.1"
verbs="$("$prefix/bin/nevra-cli" --help | sed -n 's/^  nevra-cli \([a-z][a-z0-9]*\).*/\1/p' | sort -u)"
[ -n "$verbs" ] || fail "nevra-cli --help lists no verbs"
for verb in $verbs; do
  grep -q "^\.BI\{0,1\} $verb\b" "$cli_page" || fail "nevra-cli.1 has no entry for the verb $verb"
done

# The format pages that nevra-cli --help names are installed where it says.
help="$("$prefix/bin/nevra-cli" --help | tr '\n' ' ')"
docs_dir="$(grep -o 'share/[a-z/]*docs/' <<<"$help" | head -1)"
[ -n "$docs_dir" ] || fail "nevra-cli --help names no installed docs folder"
pages="$(grep -oE '[a-z-]+\.md' <<<"$help" | sort -u)"
[ -n "$pages" ] || fail "nevra-cli --help names no format page"
for page in $pages; do
  [ -f "$prefix/$docs_dir$page" ] || fail "nevra-cli --help names $docs_dir$page, not installed"
done

# The installed programs run from the prefix with the installed examples.
"$prefix/bin/nevra-cli" check "$prefix/share/nevra/examples/room_fan.nvb" >/dev/null \
  || fail "the installed nevra-cli cannot check the installed example"
echo "install_test: ok ($prefix)"
