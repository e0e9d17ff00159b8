#!/usr/bin/env bash
# The shared Firebird server that several workstations use, on this machine:
# Debian's server with its own configuration, which binds it to loopback
# (RemoteBindAddress = localhost) on port 3050.
#
#   tools/fbserver.sh start DIR            start the server; DIR keeps its pid
#   tools/fbserver.sh stop DIR
#   tools/fbserver.sh adduser DIR NAME PASSWORD DATABASE
#                                          create or update a database login
#                                          (through the running server, as SYSDBA)
#
# A database is created by its owner with the embedded engine before the server
# opens it (build/bin/pcdb create PATH --user ADMIN); workstations then reach it
# as localhost:PATH.
set -euo pipefail
cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|adduser DIR ..." >&2; exit 2; }
server=/usr/sbin/firebird
port=3050
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

case "$cmd" in
  start)
    [ -x "$server" ] || { echo "the Firebird server is not installed (firebird3.0-server)" >&2; exit 1; }
    if listening; then echo "port $port is already in use by another server" >&2; exit 3; fi
    mkdir -p "$dir"
    nohup "$server" >"$dir/server.log" 2>&1 &
    echo $! > "$dir/server.pid"
    for _ in $(seq 100); do
      listening && { echo "server on 127.0.0.1:$port"; exit 0; }
      sleep 0.1
    done
    echo "the server did not start; see $dir/server.log" >&2; exit 1 ;;
  stop)
    if [ -f "$dir/server.pid" ]; then
      pid="$(cat "$dir/server.pid")"
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
      rm -f "$dir/server.pid"
    fi ;;
  adduser)
    name="${3:?name}"; pass="${4:?password}"; database="${5:?database path}"
    # The package keeps the SYSDBA password here (readable by root only).
    # shellcheck disable=SC1091
    . /etc/firebird/3.0/SYSDBA.password
    isql-fb -q -user SYSDBA -password "$ISC_PASSWORD" "localhost:$database" <<SQL
create or alter user "$name" password '$pass' using plugin Srp;
commit;
SQL
    ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
