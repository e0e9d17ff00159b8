#!/usr/bin/env bash
# Makes the Debian package from a built tree, unpacks it and checks what an
# installation gets: the files, that none of them is another package's, what
# lintian says, the menu entries, commands that run from the unpacked tree,
# and the working folder pc-start prepares.
#   check_package.sh BUILD_DIR WORK_DIR VERSION SOURCE_DIR
set -uo pipefail
build="$1" work="$2" version="$3" source="$4"

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate readelf lintian man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (dpkg-dev, desktop-file-utils, lintian, man-db)"
    exit 77
  fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$work/out/pc_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  ls "$work/out"
  echo "FAIL: no $(basename "$deb")"
  exit 1
fi

# --- Control fields --------------------------------------------------------
control="$(dpkg-deb -f "$deb")"
echo "$control"
field() { dpkg-deb -f "$deb" "$1"; }
has() { grep -Eq "(^|, )$2( |,|$)" <<<"$1"; }
[ "$(field Package)" = pc ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
# The libraries come from dpkg-shlibdeps, the rest from us: the engine and the
# plugins pc loads, Qt's Russian translation, and the opener Report hands
# every report to.
depends="$(field Depends)"
for dep in libc6 libqt6core6 libqt6widgets6 libfbclient2 libsodium23 \
    firebird3.0-server-core qt6-qpa-plugins qt6-translations-l10n xdg-utils; do
  has "$depends" "$dep" || fail "Depends lacks $dep: $depends"
done
# pcdb's backups and checks, and the word processor that opens and prints a report.
recommends="$(field Recommends)"
for dep in firebird3.0-utils libreoffice-writer; do
  has "$recommends" "$dep" || fail "Recommends lacks $dep: $recommends"
done

# --- Files -----------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
awk '{ print $2 }' "$work/contents" | sort -u | grep -vx root/root >/dev/null \
  && fail "files not owned by root: $(awk '$2 != "root/root"' "$work/contents")"
root="$work/root"
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) >"$work/files"
echo "--- files"
cat "$work/files"

programs=usr/libexec/pc
commands=(pc-start pc-report pc-db pc-probe)
expected=("$programs/pc" "$programs/Report" "$programs/pcdb"
  usr/share/pc/Report/Report
  usr/share/doc/pc/copyright usr/share/doc/pc/changelog.gz usr/share/doc/pc/backup.md usr/share/doc/pc/hardware-files.md
  usr/lib/systemd/system/pc-backup.service usr/lib/systemd/system/pc-backup.timer
  usr/share/applications/pc.desktop usr/share/applications/pc-report.desktop
  usr/share/icons/hicolor/scalable/apps/pc.svg
  usr/share/icons/hicolor/scalable/apps/pc-report.svg)
for c in "${commands[@]}"; do expected+=("usr/bin/$c" "usr/share/man/man1/$c.1.gz"); done
for t in "$source"/templates/*.rtf; do expected+=("usr/share/pc/Report/$(basename "$t")"); done
for m in "$source"/docs/manual/*; do expected+=("usr/share/doc/pc/manual/$(basename "$m")"); done
for m in "$source"/docs/screenshots/*.png; do expected+=("usr/share/doc/pc/manual/$(basename "$m")"); done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/files" || fail "missing $f"
done
# The PATH gets our commands and nothing else.
extra="$(grep '^usr/bin/' "$work/files" | grep -vxF -f <(printf 'usr/bin/%s\n' "${commands[@]}"))" \
  && fail "commands beyond ours in /usr/bin: $extra"
# Nothing of the build: no test programs, libraries to link, headers, or
# anything outside the system's folders.
grep -E '(^|/)tst_|\.a$|\.h$|^usr/include/|^usr/local/|/CMakeFiles/' "$work/files" \
  && fail "build files in the package"

# --- Nothing of another package's -------------------------------------------
# Installing a path another package ships makes dpkg refuse or, for a link
# update-alternatives manages, silently takes the command over and deletes it
# on removal. Asked of what this machine knows: the files of every installed
# package, the links and names of every alternative; and, for machines
# without them, the paths known to clash: Free Pascal's "pc" alternative
# (fp-compiler) and its manual page.
known_taken=(usr/bin/pc usr/share/man/man1/pc.1.gz)
for f in "${known_taken[@]}"; do
  grep -qxF "$f" "$work/files" && fail "/$f belongs to another Debian package"
done
sed 's|^|/|' "$work/files" >"$work/paths"
xargs -a "$work/paths" -d '\n' dpkg-query -S 2>/dev/null \
  | grep -Ev '^pc: ' >"$work/owned" \
  && fail "paths other packages ship: $(cat "$work/owned")"
: >"$work/alternatives"
for alt in /var/lib/dpkg/alternatives/*; do
  [ -f "$alt" ] || continue
  name="$(basename "$alt")"
  # Line 2 is the master link; then slave name and link pairs up to a blank line.
  awk -v name="$name" 'NR == 2 { print name; print } NR > 2 && /^$/ { exit }
    NR > 2 { print }' "$alt" >>"$work/alternatives"
done
for f in $(grep '^usr/bin/' "$work/files"); do
  grep -qxF "$(basename "$f")" "$work/alternatives" && fail "/$f is the name of an alternative"
done
taken="$(grep -xF -f "$work/paths" "$work/alternatives")" && fail "alternatives' links in the package: $taken"
# A command of the same name elsewhere on the PATH (/bin, /usr/sbin, ...).
for c in "${commands[@]}"; do
  dpkg-query -S "bin/$c" 2>/dev/null | grep -Ev '^pc: ' | grep -E "/bin/$c\$" \
    && fail "another package has a command $c"
done

# --- Programs --------------------------------------------------------------
for p in pc Report pcdb; do
  bin="$root/$programs/$p"
  [ -x "$bin" ] || { fail "$p is not executable"; continue; }
  # Read whole: grep -q leaving a pipe early would fail it under pipefail.
  sections="$(readelf -S -W "$bin")" dynamic="$(readelf -d -W "$bin")"
  header="$(readelf -h -l -W "$bin")" symbols="$(readelf --dyn-syms -W "$bin")"
  grep -q '\.debug_info' <<<"$sections" && fail "$p is not stripped"
  missing="$(ldd "$bin" 2>&1 | grep 'not found')" && fail "$p lacks libraries: $missing"
  grep -Eq 'R(UN)?PATH' <<<"$dynamic" && fail "$p keeps a build path: $(grep PATH <<<"$dynamic")"
  # Debian's hardening: position-independent, relocations read-only and
  # bound at start, a stack protector; lintian below judges the fortified
  # calls, since a program may call no function that has a fortified form.
  grep -q 'Type: *DYN' <<<"$header" || fail "$p is not position-independent"
  grep -q GNU_RELRO <<<"$header" || fail "$p has no read-only relocations (relro)"
  grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$p is not bound at start (bindnow)"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$p has no stack protector"
done
for c in pc-report pc-db; do
  [ -L "$root/usr/bin/$c" ] || fail "/usr/bin/$c is not a link"
done
[ "$(readlink -f "$root/usr/bin/pc-report")" = "$root/$programs/Report" ] \
  || fail "pc-report leads to $(readlink "$root/usr/bin/pc-report")"
[ "$(readlink -f "$root/usr/bin/pc-db")" = "$root/$programs/pcdb" ] \
  || fail "pc-db leads to $(readlink "$root/usr/bin/pc-db")"
[ "$(readlink -f "$root/usr/share/pc/Report/Report")" = "$root/$programs/Report" ] \
  || fail "share/pc/Report/Report does not lead to the installed Report: $(readlink "$root/usr/share/pc/Report/Report")"
[ -x "$root/usr/bin/pc-start" ] || fail "pc-start is not executable"
[ -x "$root/usr/bin/pc-probe" ] || fail "pc-probe is not executable"

# --- Documentation -----------------------------------------------------------
for c in "${commands[@]}"; do
  page="$root/usr/share/man/man1/$c.1.gz"
  [ -f "$page" ] || continue
  out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$out" ] || fail "man $c warns: $out"
  name="$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>/dev/null | sed -n '/^NAME/{n;p;q}')"
  grep -Eq "^ *$c - " <<<"$name" || fail "man $c is the page of: $name"
done
zcat "$root/usr/share/doc/pc/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] \
  || fail "the changelog's last entry is $(dpkg-parsechangelog -l "$work/changelog" -S Version), the package $version"

# --- lintian -----------------------------------------------------------------
# Errors and warnings fail; an override must carry its reason beside it.
# Of the notes, the hardening ones fail too (unfortified calls, no bindnow).
echo "--- lintian"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" 2>&1 \
  | grep -v 'running with root privileges' | tee "$work/lintian.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian: $(grep -E '^[EW]: ' "$work/lintian.log")"
grep -E '^[EWI]: pc: hardening-' "$work/lintian.log" && fail "lintian finds the programs not hardened"

# --- The backup service --------------------------------------------------------
units="$root/usr/lib/systemd/system"
# systemd's own reading of the units: keys, the calendar, the commands.
if command -v systemd-analyze >/dev/null; then
  out="$(cd "$units" && systemd-analyze verify --man=no ./pc-backup.timer ./pc-backup.service 2>&1)" \
    || fail "systemd-analyze verify: $out"
fi
pcdb_command="$(sed -n 's/^Environment=PC_PCDB=//p' "$units/pc-backup.service")"
[ -L "$root$pcdb_command" ] || [ -x "$root$pcdb_command" ] \
  || fail "pc-backup.service runs $pcdb_command, not in the package"
# The administrator enables the timer once the settings are made: no script
# of the package may, and no link in the package does.
mkdir -p "$work/control"
dpkg-deb -e "$deb" "$work/control"
enabling="$(grep -lE 'systemctl|deb-systemd-helper|enable' "$work/control"/*inst "$work/control"/*rm 2>/dev/null)" \
  && fail "maintainer scripts enable units: $enabling"
grep -E '\.wants/|^etc/systemd/' "$work/files" && fail "the package enables a unit by a link"

# --- Menu entries ----------------------------------------------------------
for d in "$root"/usr/share/applications/*.desktop; do
  out="$(desktop-file-validate "$d" 2>&1)" || fail "$(basename "$d"): $out"
  [ -z "$out" ] || fail "$(basename "$d") warns: $out"
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$d")"
  [ -x "$root/usr/bin/$exec_program" ] || fail "$(basename "$d") starts $exec_program, not in the package's /usr/bin"
  icon="$(sed -n 's/^Icon=//p' "$d")"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] \
    || fail "$(basename "$d") shows icon $icon, not in the package"
done

# --- Commands from the unpacked tree -----------------------------------------
export QT_QPA_PLATFORM=offscreen
bin="$root/usr/bin"
if ! help="$("$bin/pc-db" help 2>&1)"; then
  fail "pc-db help: $help"
fi
grep -q '^usage: pcdb' <<<"$help" || fail "pc-db help printed: $help"
mkdir -p "$work/db"
out="$("$bin/pc-db" create "$work/db/pc.fdb" 2>&1)" || fail "pc-db create: $out"
if command -v gfix >/dev/null || [ -x /usr/lib/firebird/3.0/bin/gfix ]; then
  out="$("$bin/pc-db" check "$work/db/pc.fdb" 2>&1)"
  grep -q 'is sound' <<<"$out" || fail "pc-db check of a new database: $out"
fi

# Report merges unattended (/m: makes the report and opens nothing).
mkdir -p "$work/report"
printf '|0:x:1\n|1:y:2\n|1:y:3\n' >"$work/report/testdat.txt"
printf 'A#x#B#D1#K#y#M#D1#E' >"$work/report/testpic.txt"
# Prints nothing when the report came out right, else what went wrong.
merged() {
  rm -f "$work/report/testrep.txt"
  if ! (cd "$work/report" && timeout 60 "$1" testdat.txt testpic.txt testrep.txt x /m) >"$work/report.log" 2>&1; then
    echo "failed: $(cat "$work/report.log")"
  elif [ "$(cat "$work/report/testrep.txt" 2>/dev/null)" != A1BK2MK3ME ]; then
    echo "made $(cat "$work/report/testrep.txt" 2>&1); said: $(cat "$work/report.log")"
  fi
}
out="$(merged "$bin/pc-report")" && [ -z "$out" ] || fail "pc-report: $out"

# --- The working folder pc-start prepares -----------------------------------
mkdir -p "$work/etc" "$work/user"
printf '[Database]\r\nPath=%s\r\n' "$work/db/missing.fdb" >"$work/etc/pc.INI"
prepare() { PC_FOLDER="$work/user/pc" PC_DEFAULTS="$work/etc" "$bin/pc-start" --prepare; }
folder="$(prepare)" || fail "pc-start --prepare failed"
[ "$folder" = "$work/user/pc" ] || fail "pc-start prepared $folder"
cmp -s "$work/etc/pc.INI" "$folder/pc.INI" || fail "pc.INI not taken from the defaults"
grep -q '^PrnProgram=Report.exe' "$folder/PCReport.INI" || fail "no PCReport.INI with the program"
[ "$(readlink -f "$folder/Report/Report")" = "$root/$programs/Report" ] \
  || fail "the folder's Report does not lead to the installed program"
# pc starts Report there.
out="$(merged "$folder/Report/Report")" && [ -z "$out" ] || fail "the folder's Report: $out"
for t in "$source"/templates/*.rtf; do
  name="$(basename "$t")"
  cmp -s "$t" "$folder/Report/$name" || fail "the folder's $name is not the installed template"
done
# pc writes the data file there.
touch "$folder/Report/temp.txt" || fail "the folder's Report is not writable"

# pc-start starts pc in the folder: it reads the folder's pc.INI and says on
# standard error why the database named there cannot be opened.
PC_FOLDER="$folder" "$bin/pc-start" 2>"$work/pc.err" >/dev/null &
pc_pid=$!
for _ in $(seq 1 100); do
  grep -q 'missing.fdb' "$work/pc.err" && break
  kill -0 "$pc_pid" 2>/dev/null || break
  sleep 0.2
done
kill -KILL "$pc_pid" 2>/dev/null
wait "$pc_pid" 2>/dev/null
grep -q "^pc: .*$work/db/missing.fdb" "$work/pc.err" \
  || fail "pc started by pc-start did not report the folder's database: $(cat "$work/pc.err")"

# A second start keeps what the user changed and drops what the package lost.
first_template="$(basename "$(ls "$source"/templates/*.rtf | head -1)")"
rm "$folder/Report/$first_template"
echo '{\rtf1 mine}' >"$folder/Report/$first_template"
echo 'Path=/home/me/pc.fdb' >"$folder/pc.INI"
ln -s "$(readlink -f "$root/usr/share/pc/Report")/removed.rtf" "$folder/Report/removed.rtf"
prepare >/dev/null || fail "pc-start --prepare failed the second time"
grep -q mine "$folder/Report/$first_template" || fail "the user's own $first_template was replaced"
grep -q /home/me "$folder/pc.INI" || fail "the user's pc.INI was replaced"
[ -e "$folder/Report/removed.rtf" ] || [ -L "$folder/Report/removed.rtf" ] \
  && fail "a link to a template no longer installed stays"
[ -f "$folder/Report/temp.txt" ] || fail "the data file was removed"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") checked"
