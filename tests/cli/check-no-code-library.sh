#!/bin/sh
# A run without a Data Matrix does not load libzint (nor libpng, which it
# brings): neither program lists it among the libraries it needs, and the
# command line neither loads it to print its version nor to cut a job without a
# code. A job with a code does load it, which shows that this check would see
# it; without a libzint that loads, such a job is refused naming the library,
# and nothing is written.
#   check-no-code-library.sh <serial-engraver-cli> [<serial-engraver>]
set -u
cli=$1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# True when the dynamic loader opened libzint while running the command.
loads_libzint() {
  HOME="$work" LD_DEBUG=files "$@" >"$work/out" 2>"$work/debug" </dev/null
  grep -q 'file=libzint\.so' "$work/debug"
}

for binary in "$@"; do
  if ldd "$binary" | grep -q 'libzint\.so'; then
    fail "$binary needs libzint when it starts"
  fi
done

if loads_libzint "$cli" --version; then
  fail "--version loaded libzint"
fi
if loads_libzint "$cli" --start 100 --count 2 --output "$work/plates.nc" --no-log; then
  fail "a job without a code loaded libzint"
fi
[ -s "$work/plates.nc" ] || fail "the job without a code wrote no program: $(cat "$work/out")"

if ! loads_libzint "$cli" --start 200 --count 1 --output "$work/code.nc" --no-log \
  --code datamatrix; then
  fail "a job with a code did not load libzint: this check cannot see it"
fi
[ -s "$work/code.nc" ] || fail "the job with a code wrote no program: $(cat "$work/out")"

# Without a libzint that loads, a job with a code is refused with the file's name.
mkdir "$work/lib" && : >"$work/lib/libzint.so.2.11"
if HOME="$work" LD_LIBRARY_PATH="$work/lib" "$cli" --start 300 --count 1 \
  --output "$work/none.nc" --no-log --code datamatrix >"$work/out" 2>&1; then
  fail "a code was asked for without libzint, and the run succeeded"
fi
grep -q "the Data Matrix library libzint.so.2.11 could not be loaded" "$work/out" ||
  fail "the refusal does not name the library: $(cat "$work/out")"
[ ! -e "$work/none.nc" ] || fail "a program was written without its code"
echo "libzint is loaded only for a job with a code"
