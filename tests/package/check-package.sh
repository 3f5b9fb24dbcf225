#!/usr/bin/env bash
# Builds the Debian package from an already-built tree into a scratch folder,
# unpacks it there (it is never installed on this machine) and checks what an
# operator gets: exactly the expected files with sane owners and modes, a Depends
# line with the Qt 6 runtime, nothing that points back into the build, a valid
# desktop entry, manual pages that render without warnings (the command line's
# listing every option), the copyright file in Debian's machine-readable format
# holding LICENSE, a Debian changelog whose first entry is this version, a read-me
# page and icon that load nothing from outside, a command line that writes the
# worked example byte for byte, and, when lintian is installed, no lintian error
# or warning.
#
#   check-package.sh CPACK BUILD_DIR SOURCE_DIR VERSION PACKAGE_VERSION
#
# VERSION is the program's (0.1.0), PACKAGE_VERSION the package's, with its Debian
# revision (0.1.0-1). Works as root and as a normal user, without a network.
set -uo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: $0 CPACK BUILD_DIR SOURCE_DIR VERSION PACKAGE_VERSION" >&2
  exit 2
fi
cpack="$1"
build_dir="$(cd "$2" && pwd -P)"
source_dir="$(cd "$3" && pwd -P)"
version="$4"
package_version="$5"
golden="$source_dir/tests/golden/safe-worked-example/expected.gc"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in dpkg dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file desktop-file-validate groff gzip readelf ldd; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is not installed; scripts/setup installs it" >&2
    exit 1
  fi
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/serial-engraver-package.XXXXXX")"
window_pid=""
cleanup() {
  [[ -n "$window_pid" ]] && kill "$window_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# --- Build the package -------------------------------------------------------
if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
arch="$(dpkg --print-architecture)"
package="$scratch/out/serial-engraver_${package_version}_${arch}.deb"
if [[ ! -f "$package" ]]; then
  ls -la "$scratch/out" >&2
  echo "FAIL: cpack did not write serial-engraver_${package_version}_${arch}.deb" >&2
  exit 1
fi

# --- Control fields ----------------------------------------------------------
field() { dpkg-deb -f "$package" "$1"; }
[[ "$(field Package)" == "serial-engraver" ]] || fail "Package is '$(field Package)', not serial-engraver"
[[ "$(field Version)" == "$package_version" ]] || fail "Version is '$(field Version)', not $package_version"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture is '$(field Architecture)', not $arch"
maintainer="$(field Maintainer)"
# A name and an address, as Debian's policy asks: "Name <user@host>".
name_and_address='^[^<>@]+ <[^[:space:]<>@]+@[^[:space:]<>@]+\.[^[:space:]<>@]+>$'
[[ "$maintainer" =~ $name_and_address ]] ||
  fail "Maintainer is '$maintainer', not a name and an address"
[[ -n "$(field Section)" ]] || fail "the package has no Section"
[[ -n "$(field Description)" ]] || fail "the package has no Description"
depends="$(field Depends)"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  # A name with a version bound, as dpkg-shlibdeps writes it: "libqt6widgets6 (>= 6.3.0)".
  grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)(,|$)" <<<"$depends" ||
    fail "Depends lacks $library with a version: '$depends'"
done
# The PostgreSQL client library is loaded only when a server is named, so the
# shared-library scan cannot see it: it is named by hand.
grep -Eq "(^|, )libpq5( \(|,|$)" <<<"$depends" || fail "Depends lacks libpq5: '$depends'"
grep -Eq "(^|, )libzint2\.11( \(|,|$)" <<<"$depends" || fail "Depends lacks libzint2.11: '$depends'"

# --- Contents: exactly these files, owned by root, with plain modes ------------
expected_files="$(sort <<'EOF'
./usr/bin/serial-engraver
./usr/bin/serial-engraver-cli
./usr/share/applications/serial-engraver.desktop
./usr/share/icons/hicolor/scalable/apps/serial-engraver.svg
./usr/share/doc/serial-engraver/readme.html
./usr/share/doc/serial-engraver/screenshot.png
./usr/share/doc/serial-engraver/orientation-1.svg
./usr/share/doc/serial-engraver/orientation-2.svg
./usr/share/doc/serial-engraver/orientation-3.svg
./usr/share/doc/serial-engraver/orientation-4.svg
./usr/share/doc/serial-engraver/orientation-5.svg
./usr/share/doc/serial-engraver/orientation-6.svg
./usr/share/doc/serial-engraver/orientation-7.svg
./usr/share/doc/serial-engraver/orientation-8.svg
./usr/share/doc/serial-engraver/z-plus.svg
./usr/share/doc/serial-engraver/z-minus.svg
./usr/share/doc/serial-engraver/characters.svg
./usr/share/doc/serial-engraver/registry.sql
./usr/share/doc/serial-engraver/copyright
./usr/share/doc/serial-engraver/changelog.Debian.gz
./usr/share/man/man1/serial-engraver.1.gz
./usr/share/lintian/overrides/serial-engraver
./usr/share/man/man1/serial-engraver-cli.1.gz
EOF
)"
dpkg-deb -c "$package" >"$scratch/contents"
actual_files="$(awk '$1 !~ /^d/ { print $6 }' "$scratch/contents" | sort)"
if [[ "$actual_files" != "$expected_files" ]]; then
  fail "the package does not hold exactly the expected files:"
  diff <(echo "$expected_files") <(echo "$actual_files") | sed -n 's/^[<>]/  &/p' >&2
  echo "  (< expected, > in the package)" >&2
fi
while read -r mode owner _ _ _ path _; do
  [[ "$owner" == "root/root" ]] || fail "$path is owned by $owner, not root/root"
  [[ "$path" == ./usr/* ]] || fail "$path lies outside /usr"
  case "$mode:$path" in
    d*) [[ "$mode" == "drwxr-xr-x" ]] || fail "directory $path has mode $mode" ;;
    -*:./usr/bin/*) [[ "$mode" == "-rwxr-xr-x" ]] || fail "$path has mode $mode, not -rwxr-xr-x" ;;
    -*) [[ "$mode" == "-rw-r--r--" ]] || fail "$path has mode $mode, not -rw-r--r--" ;;
    *) fail "$path is neither a plain file nor a directory ($mode)" ;;
  esac
done <"$scratch/contents"

# --- Unpack and look inside --------------------------------------------------
root="$scratch/root"
dpkg-deb -x "$package" "$root" || { echo "FAIL: dpkg-deb -x could not unpack the package" >&2; exit 1; }
bin="$root/usr/bin"
doc="$root/usr/share/doc/serial-engraver"

# Nothing may lead back into the build: no build path in any file, no run path.
# (The window keeps the source tree's read-me page as its fallback for runs from a
# build tree, so only its other files are held to the source path too.)
while IFS= read -r -d '' file; do
  grep -qF "$build_dir" "$file" && fail "${file#"$root"} holds the build path $build_dir"
  if [[ "$file" != "$bin/"* ]] && grep -qF "$source_dir" "$file"; then
    fail "${file#"$root"} holds the source path $source_dir"
  fi
done < <(find "$root" -type f -print0)
for program in "$bin/serial-engraver" "$bin/serial-engraver-cli"; do
  [[ -x "$program" ]] || { fail "${program#"$root"} is missing or not executable"; continue; }
  if readelf -d "$program" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    fail "${program#"$root"} carries a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
  fi
  if ldd "$program" | grep -q 'not found'; then
    fail "${program#"$root"} needs libraries that are not there: $(ldd "$program" | grep 'not found')"
  fi
done

# The desktop entry validates and starts the program the package ships, with its icon.
entry="$root/usr/share/applications/serial-engraver.desktop"
if [[ -f "$entry" ]]; then
  if ! desktop-file-validate "$entry" >"$scratch/validate.log" 2>&1 || [[ -s "$scratch/validate.log" ]]; then
    fail "desktop-file-validate rejects the desktop entry:"
    cat "$scratch/validate.log" >&2
  fi
  exec_line="$(sed -n 's/^Exec=//p' "$entry")"
  [[ -x "$bin/${exec_line%% *}" ]] || fail "the desktop entry starts '$exec_line', which the package does not ship"
  icon_name="$(sed -n 's/^Icon=//p' "$entry")"
  [[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ]] ||
    fail "the desktop entry names the icon '$icon_name', which the package does not ship"
fi

# The read-me page, its pictures and the icon load nothing from outside: every
# src and href of the page is a fragment or a file beside it, and no picture or
# style refers to anything but itself.
page="$doc/readme.html"
if [[ -f "$page" ]]; then
  grep -o -E '(src|href)="[^"]*"' "$page" | sed -E 's/^(src|href)="(.*)"$/\2/' | sort -u >"$scratch/references"
  while IFS= read -r reference; do
    case "$reference" in
      \#*) grep -q "id=\"${reference#\#}\"" "$page" || fail "the read-me page links to a missing anchor $reference" ;;
      */* | *:*) fail "the read-me page refers outside its folder: $reference" ;;
      *) [[ -f "$doc/$reference" ]] || fail "the read-me page shows $reference, which is not installed beside it" ;;
    esac
  done <"$scratch/references"
  grep -qi '<img' "$page" || fail "the read-me page shows no pictures"
  # Only double-quoted src and href are read above; anything else could hide a reference.
  if grep -Eqi '(src|href)[[:space:]]*=[[:space:]]*[^"[:space:]]|srcset' "$page"; then
    fail "the read-me page has a reference this test cannot check: $(grep -Eoi '(src|href)[[:space:]]*=[[:space:]]*[^"[:space:]][^ >]*|srcset' "$page" | head -n 1)"
  fi
fi
for file in "$page" "$doc"/*.svg "$root/usr/share/icons/hicolor/scalable/apps/"*.svg; do
  [[ -f "$file" ]] || continue
  if grep -Eqi '<(script|link|iframe|object|embed)\b|@import|url\([^#)]|<image\b' "$file"; then
    fail "${file#"$root"} loads something from outside: $(grep -Eoi '<(script|link|iframe|object|embed)\b|@import|url\([^#)][^)]*\)|<image\b' "$file" | head -n 1)"
  fi
done

# Both manual pages render without a warning and name this version; the command
# line's documents every option the command line offers.
for manual in "$root/usr/share/man/man1/serial-engraver.1.gz" "$root/usr/share/man/man1/serial-engraver-cli.1.gz"; do
  [[ -f "$manual" ]] || continue
  text="$scratch/$(basename "$manual" .1.gz).txt"
  # -P-cbou: plain text, without bold, underline or overstrike.
  if ! gzip -dc "$manual" | groff -man -Tutf8 -ww -P-cbou >"$text" 2>"$scratch/groff.log" ||
     [[ -s "$scratch/groff.log" ]]; then
    fail "the manual page ${manual#"$root"} does not render cleanly:"
    cat "$scratch/groff.log" >&2
  fi
  grep -q "Serial Engraver $version" "$text" || fail "the manual page ${manual#"$root"} does not name version $version"
done
if [[ -f "$scratch/serial-engraver-cli.txt" ]]; then
  for option in $("$bin/serial-engraver-cli" --help | grep -oE '(^|[[:space:][])--[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u); do
    grep -qF -- "$option" "$scratch/serial-engraver-cli.txt" || fail "the manual page does not describe $option"
  done
fi

# The copyright file is in Debian's machine-readable format and holds the licence
# of LICENSE, word for word.
copyright="$doc/copyright"
if [[ -f "$copyright" ]]; then
  [[ "$(head -n 1 "$copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright file does not start with the machine-readable format's Format line"
  grep -qx 'Files: \*' "$copyright" || fail "the copyright file has no 'Files: *' paragraph"
  grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not name the Expat (MIT) licence"
  # The standalone licence paragraph: " ." lines are blank lines, the rest lose one space.
  awk 'standalone && /^ / { print; next } standalone { exit } /^License: Expat$/ && seen++ { standalone = 1 }' \
    "$copyright" | sed -e 's/^ \.$//' -e 's/^ //' >"$scratch/copyright-licence"
  sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" >"$scratch/licence"
  if [[ ! -s "$scratch/copyright-licence" ]] || ! cmp -s "$scratch/licence" "$scratch/copyright-licence"; then
    fail "the copyright file's licence text is not the text of LICENSE:"
    diff "$scratch/licence" "$scratch/copyright-licence" | head -n 10 >&2
  fi
fi

# The Debian changelog's first entry is this package's version, by its maintainer.
changelog="$doc/changelog.Debian.gz"
if [[ -f "$changelog" ]]; then
  gzip -dc "$changelog" >"$scratch/changelog"
  entry_version="$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1)"
  [[ "$entry_version" == "$package_version" ]] ||
    fail "the changelog's first entry is '$entry_version', not $package_version: add an entry for it"
  entry_maintainer="$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer 2>&1)"
  [[ "$entry_maintainer" == "$maintainer" ]] ||
    fail "the changelog's first entry is by '$entry_maintainer', the package's Maintainer is '$maintainer'"
fi

# The unpacked command line writes the worked example byte for byte.
if [[ -x "$bin/serial-engraver-cli" ]]; then
  [[ "$("$bin/serial-engraver-cli" --version)" == "serial-engraver-cli $version" ]] ||
    fail "serial-engraver-cli --version says '$("$bin/serial-engraver-cli" --version)'"
  # A log of its own in the scratch folder: the check never touches the real job log.
  if ! "$bin/serial-engraver-cli" --start 1234 --count 2 --log "$scratch/jobs.sqlite" --create-log --output - \
    >"$scratch/worked-example.gc"; then
    fail "the unpacked serial-engraver-cli failed"
  elif ! cmp -s "$golden" "$scratch/worked-example.gc"; then
    fail "the unpacked serial-engraver-cli does not write $golden byte for byte:"
    cmp "$golden" "$scratch/worked-example.gc" >&2
  fi
fi

# The unpacked window starts against the system's Qt and keeps running.
if [[ -x "$bin/serial-engraver" ]]; then
  mkdir -p "$scratch/home"
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen \
    "$bin/serial-engraver" >"$scratch/window.log" 2>&1 &
  window_pid=$!
  sleep 1
  if ! kill -0 "$window_pid" 2>/dev/null; then
    wait "$window_pid"
    fail "the unpacked serial-engraver stopped at once (status $?):"
    cat "$scratch/window.log" >&2
  fi
  kill "$window_pid" 2>/dev/null
  wait "$window_pid" 2>/dev/null
  window_pid=""
fi

# Debian's own package checker finds no error and no warning.
if command -v lintian >/dev/null; then
  if ! lintian --fail-on error,warning --tag-display-limit 0 "$package" >"$scratch/lintian.log" 2>&1; then
    fail "lintian reports errors or warnings:"
    cat "$scratch/lintian.log" >&2
  fi
else
  echo "lintian is not installed (scripts/setup installs it): the package was not checked with it" >&2
fi

if [[ "$failures" -gt 0 ]]; then
  echo "$failures check(s) of $(basename "$package") failed" >&2
  exit 1
fi
echo "$(basename "$package"): $(wc -l <<<"$expected_files") files, Depends: $depends"
