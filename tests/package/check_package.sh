#!/usr/bin/env bash
# Makes the Debian package from a built tree, unpacks it and checks what an
# installation gets: the files, the menu entries, programs that run from the
# unpacked tree, and the working folder pc-start prepares.
#   check_package.sh BUILD_DIR WORK_DIR VERSION SOURCE_DIR
set -uo pipefail
build="$1" work="$2" version="$3" source="$4"

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (dpkg-dev, desktop-file-utils)"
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
[ "$(field Package)" = pc ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
# The libraries come from dpkg-shlibdeps, the engine and the plugins from us.
depends="$(field Depends)"
for dep in libc6 libqt6core6 libqt6widgets6 libfbclient2 libsodium23 \
    firebird3.0-server-core qt6-qpa-plugins; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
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

expected=(usr/bin/pc usr/bin/Report usr/bin/pcdb usr/bin/pc-start
  usr/share/pc/Report/Report
  usr/share/applications/pc.desktop usr/share/applications/pc-report.desktop
  usr/share/icons/hicolor/scalable/apps/pc.svg
  usr/share/icons/hicolor/scalable/apps/pc-report.svg)
for t in "$source"/templates/*.rtf; do expected+=("usr/share/pc/Report/$(basename "$t")"); done
for m in "$source"/docs/manual/*; do expected+=("usr/share/doc/pc/manual/$(basename "$m")"); done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/files" || fail "missing $f"
done
# Nothing of the build: no test programs, libraries to link, headers, or
# anything outside the system's folders.
grep -E '(^|/)tst_|\.a$|\.h$|^usr/include/|^usr/local/|/CMakeFiles/' "$work/files" \
  && fail "build files in the package"

for p in pc Report pcdb; do
  bin="$root/usr/bin/$p"
  [ -x "$bin" ] || { fail "$p is not executable"; continue; }
  readelf -S "$bin" | grep -q '\.debug_info' && fail "$p is not stripped"
  missing="$(ldd "$bin" 2>&1 | grep 'not found')" && fail "$p lacks libraries: $missing"
  readelf -d "$bin" | grep -Eq 'R(UN)?PATH' && fail "$p keeps a build path: $(readelf -d "$bin" | grep PATH)"
done
[ "$(readlink -f "$root/usr/share/pc/Report/Report")" = "$(readlink -f "$root/usr/bin/Report")" ] \
  || fail "share/pc/Report/Report does not lead to usr/bin/Report: $(readlink "$root/usr/share/pc/Report/Report")"
[ -x "$root/usr/bin/pc-start" ] || fail "pc-start is not executable"

# --- Menu entries ----------------------------------------------------------
for d in "$root"/usr/share/applications/*.desktop; do
  out="$(desktop-file-validate "$d" 2>&1)" || fail "$(basename "$d"): $out"
  [ -z "$out" ] || fail "$(basename "$d") warns: $out"
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$d")"
  [ -x "$root/usr/bin/$exec_program" ] || fail "$(basename "$d") starts $exec_program, not in the package"
  icon="$(sed -n 's/^Icon=//p' "$d")"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] \
    || fail "$(basename "$d") shows icon $icon, not in the package"
done

# --- Programs from the unpacked tree ----------------------------------------
if ! help="$("$root/usr/bin/pcdb" --help 2>&1)"; then
  fail "pcdb --help: $help"
fi
grep -q '^usage: pcdb' <<<"$help" || fail "pcdb --help printed: $help"

# --- The working folder pc-start prepares -----------------------------------
mkdir -p "$work/etc" "$work/user"
printf '[Database]\r\nPath=/srv/pc/pc.fdb\r\n' >"$work/etc/pc.INI"
prepare() { PC_FOLDER="$work/user/pc" PC_DEFAULTS="$work/etc" "$root/usr/bin/pc-start" --prepare; }
folder="$(prepare)" || fail "pc-start --prepare failed"
[ "$folder" = "$work/user/pc" ] || fail "pc-start prepared $folder"
cmp -s "$work/etc/pc.INI" "$folder/pc.INI" || fail "pc.INI not taken from the defaults"
grep -q '^PrnProgram=Report.exe' "$folder/PCReport.INI" || fail "no PCReport.INI with the program"
[ "$(readlink -f "$folder/Report/Report")" = "$(readlink -f "$root/usr/bin/Report")" ] \
  || fail "the folder's Report does not lead to the installed program"
for t in "$source"/templates/*.rtf; do
  name="$(basename "$t")"
  cmp -s "$t" "$folder/Report/$name" || fail "the folder's $name is not the installed template"
done
# pc writes the data file there.
touch "$folder/Report/temp.txt" || fail "the folder's Report is not writable"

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
