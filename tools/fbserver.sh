#!/usr/bin/env bash
# The shared Firebird server that several workstations use, on this machine:
# Debian's server with its own configuration, which binds it to loopback
# (RemoteBindAddress = localhost) on port 3050.
#
#   tools/fbserver.sh start DIR            start the server; DIR keeps its pid
#   tools/fbserver.sh stop DIR
#   tools/fbserver.sh adduser DIR NAME DATABASE
#                                          create or update a database login
#                                          (through the running server, as SYSDBA)
#
# adduser takes the login's password from the environment variable
# PC_DB_PASSWORD, else asks for it on the terminal, else reads one line of
# standard input: a password among the arguments would be visible to every
# user of the machine (ps) and stay in the shell history.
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
    [ $# -eq 4 ] || {
      echo "usage: $0 adduser DIR NAME DATABASE (the password: PC_DB_PASSWORD or standard input)" >&2
      exit 2
    }
    name="$3"; database="$4"
    [ -n "$name" ] || { echo "the login name is empty" >&2; exit 2; }
    if [ -n "${PC_DB_PASSWORD+set}" ]; then
      pass="$PC_DB_PASSWORD"
    elif [ -t 0 ]; then
      IFS= read -rs -p "Password for $name: " pass; echo >&2
      IFS= read -rs -p "Repeat it: " again; echo >&2
      [ "$pass" = "$again" ] || { echo "the two passwords differ" >&2; exit 1; }
    else
      IFS= read -r pass || [ -n "$pass" ] || { echo "no password on standard input" >&2; exit 1; }
      pass="${pass%$'\r'}"
    fi
    [ -n "$pass" ] || { echo "the password is empty" >&2; exit 1; }
    # A password or name in SQL text: a quote inside is doubled, so it stays
    # part of the literal or identifier.
    q="'"; dq='"'
    sql_name="${name//$dq/$dq$dq}"
    sql_pass="${pass//$q/$q$q}"
    # The package keeps the SYSDBA password here (readable by root only). The
    # client takes it from the environment, not from isql's arguments.
    # shellcheck disable=SC1091
    . /etc/firebird/3.0/SYSDBA.password
    printf 'create or alter user "%s" password %s using plugin Srp;\ncommit;\n' \
        "$sql_name" "$q$sql_pass$q" |
      ISC_USER=SYSDBA ISC_PASSWORD="$ISC_PASSWORD" isql-fb -q -bail "localhost:$database"
    ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
