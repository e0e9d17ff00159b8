# Sourced by the benchmarks' run.sh: demo_register BUILD_DIR PCS prints the
# path of a demo register of PCS PCs, made once with pcdb create and pcdb demo
# and kept under $BENCH_DIR (default /tmp/pc-bench) for the next run.
demo_register() {
  local build="$1" pcs="$2"
  local dir="${BENCH_DIR:-/tmp/pc-bench}"
  local db="$dir/demo-$pcs.fdb"
  mkdir -p "$dir"
  if [ ! -f "$db" ]; then
    echo "making $db" >&2
    "$build/bin/pcdb" create "$db.part" --user SYSDBA >/dev/null
    "$build/bin/pcdb" demo "$db.part" --pcs "$pcs" --user SYSDBA >/dev/null
    mv "$db.part" "$db"
  fi
  echo "$db"
}

# demo_copy BUILD_DIR PCS NAME prints the path of a fresh copy of that
# register, NAME.fdb beside it, for a benchmark that writes to what it reads.
demo_copy() {
  local db copy
  db="$(demo_register "$1" "$2")"
  copy="$(dirname "$db")/$3.fdb"
  cp "$db" "$copy"
  echo "$copy"
}
