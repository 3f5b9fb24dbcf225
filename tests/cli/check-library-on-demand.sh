#!/bin/sh
# A library a job may not use is loaded only by the jobs that use it: neither
# program lists it among the libraries it needs when it starts, and the command
# line neither loads it to print its version nor to cut a job without it. A job
# that uses it does load it, which shows that this check would see it; without
# a copy that loads, such a job is refused naming the file, and nothing is
# written.
#   check-library-on-demand.sh server|sqlite|digest|code <serial-engraver-cli> [<serial-engraver>]
#     server: the PostgreSQL client library, for a run that names a server
#     sqlite: SQLite, for a run with a log file
#     digest: libcrypto, for a job that is recorded (the program's SHA-256)
#     code:   libzint, for a job with a Data Matrix
set -u
which=$1
shift
cli=$1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL ($which): $*" >&2
  exit 1
}

# For each library: the name the loader reports, the file a missing copy is
# given as, the refusal's words, a job without it, and the options that use it.
case "$which" in
server)
  library=libpq
  file=libpq.so.5
  refusal="the PostgreSQL client library libpq.so.5 could not be loaded"
  without="--log $work/jobs.db --create-log"
  with="--log postgresql://127.0.0.1:1/serials"
  ;;
sqlite)
  library=libsqlite3
  file=libsqlite3.so.0
  refusal="the SQLite library libsqlite3.so.0 could not be loaded"
  without="--no-log"
  with="--log $work/jobs.db --create-log"
  ;;
digest)
  library=libcrypto
  file=libcrypto.so.3
  refusal="the SHA-256 library libcrypto.so.3 could not be loaded"
  without="--no-log"
  with="--log $work/jobs.db --create-log"
  ;;
code)
  library=libzint
  file=libzint.so.2.11
  refusal="the Data Matrix library libzint.so.2.11 could not be loaded"
  without="--no-log"
  with="--no-log --code datamatrix"
  ;;
*)
  fail "unknown library"
  ;;
esac

# True when the dynamic loader opened the library while running the command.
loads_library() {
  HOME="$work" LD_DEBUG=files "$@" >"$work/out" 2>"$work/debug" </dev/null
  grep -q "file=$library\\.so" "$work/debug"
}

for binary in "$@"; do
  if ldd "$binary" | grep -q "$library\\.so"; then
    fail "$binary needs $library when it starts"
  fi
done

if loads_library "$cli" --version; then
  fail "--version loaded $library"
fi
# The option lists hold no spaces of their own: split them into words.
# shellcheck disable=SC2086
if loads_library "$cli" --start 100 --count 2 --output "$work/plates.nc" $without; then
  fail "a job that does not use it loaded $library"
fi
[ -s "$work/plates.nc" ] || fail "the job without $library wrote no program: $(cat "$work/out")"

# shellcheck disable=SC2086
if ! loads_library "$cli" --start 200 --count 1 --output "$work/with.nc" $with; then
  fail "a job that uses it did not load $library: this check cannot see it"
fi

mkdir "$work/lib" && : >"$work/lib/$file"
# shellcheck disable=SC2086
if HOME="$work" LD_LIBRARY_PATH="$work/lib" "$cli" --start 300 --count 1 \
  --output "$work/none.nc" $with >"$work/out" 2>&1; then
  fail "a job used $library without a copy that loads, and the run succeeded"
fi
grep -q "$refusal" "$work/out" ||
  fail "the refusal does not name the library: $(cat "$work/out")"
[ ! -e "$work/none.nc" ] || fail "a program was written without $library"
echo "$library is loaded only by the jobs that use it"
