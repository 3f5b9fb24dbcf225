#!/bin/sh
# A run that names no server does not load the PostgreSQL client library (nor
# the libraries it brings): neither program lists it among the libraries it
# needs, and the command line neither loads it to print its version nor to cut
# a job logged to a file. Naming a server does load it, which shows that this
# check would see it.
#   check-no-server-library.sh <serial-engraver-cli> [<serial-engraver>]
set -u
cli=$1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# True when the dynamic loader opened libpq while running the command.
loads_libpq() {
  HOME="$work" LD_DEBUG=files "$@" >"$work/out" 2>"$work/debug" </dev/null
  grep -q 'file=libpq\.so' "$work/debug"
}

for binary in "$@"; do
  if ldd "$binary" | grep -q 'libpq\.so'; then
    fail "$binary needs libpq when it starts"
  fi
done

if loads_libpq "$cli" --version; then
  fail "--version loaded libpq"
fi
if loads_libpq "$cli" --start 100 --count 2 --output "$work/plates.nc" --log "$work/jobs.db" \
  --create-log; then
  fail "a job logged to a file loaded libpq"
fi
[ -s "$work/plates.nc" ] || fail "the job logged to a file wrote no program: $(cat "$work/out")"

if ! loads_libpq "$cli" --start 200 --count 1 --output "$work/server.nc" \
  --log postgresql://127.0.0.1:1/serials; then
  fail "naming a server did not load libpq: this check cannot see it"
fi

# Without a client library that loads, naming a server is refused with the file's name.
mkdir "$work/lib" && : >"$work/lib/libpq.so.5"
if HOME="$work" LD_LIBRARY_PATH="$work/lib" "$cli" --start 300 --count 1 \
  --output "$work/none.nc" --log postgresql://127.0.0.1:1/serials >"$work/out" 2>&1; then
  fail "a server was named without a client library, and the run succeeded"
fi
grep -q "the PostgreSQL client library libpq.so.5 could not be loaded" "$work/out" ||
  fail "the refusal does not name the client library: $(cat "$work/out")"
[ ! -e "$work/none.nc" ] || fail "a program was written without the job log"
echo "libpq is loaded only when a server is named"
