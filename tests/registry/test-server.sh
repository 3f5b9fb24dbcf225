#!/usr/bin/env bash
# Starts or stops the PostgreSQL server the registry tests run against: a cluster
# of its own in a scratch folder, listening on a Unix socket in that folder only
# (no TCP port), run as an unprivileged user when the tests run as root, as the
# system's own cluster manager does.
#
#   test-server.sh start STATE_FILE   makes the cluster, starts it, and writes the
#                                     socket folder's path into STATE_FILE
#   test-server.sh stop STATE_FILE    stops the cluster named in STATE_FILE and
#                                     removes its folder
#
# A missing server is an error, never a reason to skip the tests.
set -euo pipefail

action="${1:?usage: test-server.sh start|stop STATE_FILE}"
state_file="${2:?usage: test-server.sh start|stop STATE_FILE}"

find_bin() {
  local candidate
  for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
      echo "$candidate"
      return 0
    fi
  done
  echo "test-server.sh: PostgreSQL's initdb and pg_ctl were not found (install Debian's postgresql package; scripts/setup does)" >&2
  return 1
}

# Runs a server command as the cluster's owner: nobody when we are root (the
# server refuses to run as root), else ourselves.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  local folder="$1" bin
  [ -d "$folder" ] || return 0
  if [ -f "$folder/data/postmaster.pid" ]; then
    bin="$(find_bin)"
    as_owner "$bin/pg_ctl" stop -D "$folder/data" -m immediate -w >/dev/null 2>&1 || true
  fi
  rm -rf -- "$folder"
}

case "$action" in
  start)
    bin="$(find_bin)"
    # A cluster left behind by an interrupted run goes first.
    if [ -f "$state_file" ]; then
      stop_cluster "$(cat "$state_file")"
      rm -f -- "$state_file"
    fi
    # Under /tmp, not the build folder: the unprivileged owner must reach it, and
    # a socket's path must stay short.
    folder="$(mktemp -d /tmp/serial-engraver-registry.XXXXXX)"
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$folder"
    fi
    chmod 700 "$folder"
    if ! as_owner "$bin/initdb" -D "$folder/data" -U registry_admin -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=reject --no-instructions >"$folder/initdb.log" 2>&1; then
      cat "$folder/initdb.log" >&2
      rm -rf -- "$folder"
      exit 1
    fi
    # One user must give a password (the password tests: tests/support/TestServer.h
    # knows it); every other local user is trusted.
    hba="$folder/data/pg_hba.conf"
    { echo "local all station_with_password scram-sha-256"; cat "$hba"; } >"$hba.new"
    cat "$hba.new" >"$hba" && rm -f -- "$hba.new"
    # Speed over durability: the cluster lives for one test run.
    if ! as_owner "$bin/pg_ctl" start -D "$folder/data" -w -t 60 -l "$folder/server.log" \
      -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off -c full_page_writes=off" \
      >/dev/null; then
      cat "$folder/server.log" >&2 || true
      rm -rf -- "$folder"
      exit 1
    fi
    if ! as_owner "$bin/psql" -X -q -h "$folder" -U registry_admin -d postgres \
      -c "CREATE ROLE station_with_password LOGIN CREATEDB PASSWORD 'engraver-test-secret-8472'" \
      >/dev/null 2>"$folder/role.log"; then
      cat "$folder/role.log" >&2
      stop_cluster "$folder"
      exit 1
    fi
    echo "$folder" >"$state_file"
    echo "registry test server listening in $folder"
    ;;
  stop)
    if [ -f "$state_file" ]; then
      stop_cluster "$(cat "$state_file")"
      rm -f -- "$state_file"
    fi
    ;;
  *)
    echo "test-server.sh: unknown action '$action'" >&2
    exit 2
    ;;
esac
