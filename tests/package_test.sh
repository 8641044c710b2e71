#!/usr/bin/env bash
# The release packages as a user gets them: CPack makes them from the build
# tree, then each is listed and unpacked, its files checked against the
# tree (the executables, the README, every example), and the unpacked
# executable runs the bridge-deck example through the four questions; its
# listing, side files and manifest must be those of the build tree's
# grelha, byte for byte (the manifest's date apart).  The .deb always; the Windows .zip when GRELHA_ZIP=1 (a build
# with GRELHA_WINDOWS), whose .exe files must need no DLL beyond those of
# Windows itself and whose grelha.exe runs under Wine.
#
#   tests/package_test.sh BUILD_DIR WORK_DIR
#
# Exit status: 0 all as expected, 1 a fault (each one named), 2 a wrong
# call, 77 skipped: no dpkg-deb on this machine, or the .zip checked but
# its grelha.exe not run for want of a working Wine.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR WORK_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$2
for tool in dpkg-deb cpack; do
  if ! command -v $tool > /dev/null; then
    echo "SKIPPED: no $tool on this machine: the packages were not made"
    exit 77
  fi
done
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 2

faults=0
wine_skipped=0
fault() {
  echo "FAULT: $1"
  faults=$((faults + 1))
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
echo "package_test: version $version"
if ! (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" > cpack.log 2>&1); then
  cat "$work/cpack.log"
  echo "FAULT: cpack failed"
  exit 1
fi

examples=$(cd "$source_dir/examples" && ls)

# The example run by the build tree's grelha, for the unpacked executables
# to match.
mkdir -p "$work/reference"
cp "$source_dir/examples/PONTE.DAT" "$work/reference/"
printf 'PONTE.DAT\n\nS\nN\n' > "$work/answers"
(cd "$work/reference" && "$build/grelha" < ../answers > /dev/null 2> ../reference.err) ||
  fault "the build tree's grelha failed on PONTE.DAT: $(cat "$work/reference.err")"

# The run's date, the one line of its manifest that differs from run to run.
mask_date() {
  sed -E 's/^date [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$/date YYYY-MM-DDTHH:MM:SSZ/' "$1"
}

# same_outputs DIR WHAT: the listing, side files and manifest in DIR are
# the reference's.
same_outputs() {
  local f count=0
  for f in "$work"/reference/*; do
    count=$((count + 1))
    cmp -s <(mask_date "$f") <(mask_date "$1/$(basename "$f")") ||
      fault "$2: $(basename "$f") differs from the build tree's"
  done
  [ "$(ls "$1" | wc -l)" = "$(ls "$work/reference" | wc -l)" ] ||
    fault "$2: other files than the build tree's: $(ls "$1" | tr '\n' ' ')"
  echo "package_test: $2: $count files of PONTE.DAT byte for byte those of the build tree"
}

# --- The .deb --------------------------------------------------------------
deb=$(ls "$work"/out/grelha_"$version"_*.deb 2> /dev/null | head -1)
if [ -z "$deb" ]; then
  fault "no .deb made: $(ls "$work/out")"
else
  echo "package_test: $(basename "$deb"), $(stat -c %s "$deb") bytes"
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sort > "$work/deb.list"
  expected="/usr/bin/grelha /usr/bin/grelha-svg /usr/bin/grelha-envelope /usr/bin/grelha-deck"
  expected="$expected /usr/share/doc/grelha/README.md /usr/share/doc/grelha/copyright"
  for p in grelha grelha-svg grelha-envelope grelha-deck; do
    expected="$expected /usr/share/man/man1/$p.1.gz"
  done
  for e in $examples; do expected="$expected /usr/share/doc/grelha/examples/$e"; done
  for f in $expected; do
    grep -qx "$f" "$work/deb.list" || fault ".deb: $f missing"
  done
  dpkg-deb -f "$deb" Package Version Architecture Depends > "$work/deb.fields"
  grep -qx "Package: grelha" "$work/deb.fields" || fault ".deb: not the package grelha"
  grep -qx "Version: $version" "$work/deb.fields" || fault ".deb: not version $version"
  grep -q "^Depends: .*libstdc++6" "$work/deb.fields" || fault ".deb: no dependency on libstdc++6"
  dpkg-deb -x "$deb" "$work/deb"
  for f in $expected; do
    [ -f "$work/deb$f" ] || fault ".deb: $f not unpacked"
  done
  for e in $examples; do
    cmp -s "$source_dir/examples/$e" "$work/deb/usr/share/doc/grelha/examples/$e" ||
      fault ".deb: examples/$e is not the tree's"
  done
  cmp -s "$source_dir/README.md" "$work/deb/usr/share/doc/grelha/README.md" ||
    fault ".deb: README.md is not the tree's"
  cmp -s "$source_dir/doc/copyright" "$work/deb/usr/share/doc/grelha/copyright" ||
    fault ".deb: the copyright file is not the tree's"
  # The manual pages as man reads them from the package, and the
  # description naming every program.
  for p in grelha grelha-svg grelha-envelope grelha-deck; do
    cmp -s "$source_dir/doc/$p.1" <(gzip -dc "$work/deb/usr/share/man/man1/$p.1.gz") ||
      fault ".deb: $p.1.gz is not doc/$p.1"
    if command -v man > /dev/null; then
      MANWIDTH=80 man -l "$work/deb/usr/share/man/man1/$p.1.gz" 2> /dev/null | grep -q "^NAME" ||
        fault ".deb: man cannot show $p.1.gz"
    fi
    dpkg-deb -f "$deb" Description | grep -qw -- "$p" || fault ".deb: the description leaves out $p"
  done
  if readelf -S "$work/deb/usr/bin/grelha" | grep -q '\.symtab'; then
    fault ".deb: grelha is not stripped"
  fi
  mkdir -p "$work/deb-run"
  cp "$work/deb/usr/share/doc/grelha/examples/PONTE.DAT" "$work/deb-run/"
  if (cd "$work/deb-run" && "$work/deb/usr/bin/grelha" < ../answers > /dev/null 2> ../deb-run.err); then
    same_outputs "$work/deb-run" ".deb's grelha"
  else
    fault ".deb: the unpacked grelha failed on PONTE.DAT: $(cat "$work/deb-run.err")"
  fi
fi

# --- The Windows .zip ------------------------------------------------------
if [ "${GRELHA_ZIP:-0}" = 1 ]; then
  folder=grelha-$version-windows-x86_64
  zip=$work/out/$folder.zip
  if [ ! -f "$zip" ]; then
    fault "no .zip made: $(ls "$work/out")"
  else
    echo "package_test: $(basename "$zip"), $(stat -c %s "$zip") bytes"
    unzip -Z1 "$zip" | sed 's|/$||' | sort > "$work/zip.list"
    expected="$folder/grelha.exe $folder/grelha-svg.exe $folder/grelha-envelope.exe $folder/grelha-deck.exe $folder/README.md"
    for e in $examples; do expected="$expected $folder/examples/$e"; done
    for f in $expected; do
      grep -qx "$f" "$work/zip.list" || fault ".zip: $f missing"
    done
    (cd "$work" && unzip -q "$zip") || fault ".zip: cannot be unpacked"
    for e in $examples; do
      cmp -s "$source_dir/examples/$e" "$work/$folder/examples/$e" ||
        fault ".zip: examples/$e is not the tree's"
    done
    cmp -s "$source_dir/README.md" "$work/$folder/README.md" || fault ".zip: README.md is not the tree's"
    # Linked statically: only DLLs that come with Windows, no lib*.dll of
    # the compiler's run-time.
    for exe in "$work/$folder"/*.exe; do
      dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')
      echo "package_test: $(basename "$exe") uses $dlls"
      for dll in $dlls; do
        case ${dll,,} in
          kernel32.dll | msvcrt.dll | advapi32.dll | user32.dll | shell32.dll | ntdll.dll) ;;
          *) fault ".zip: $(basename "$exe") needs $dll, which Windows does not have" ;;
        esac
      done
      if x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_info'; then
        fault ".zip: $(basename "$exe") is not stripped"
      fi
    done
    # shellcheck source=tests/windows/wine_env.sh
    . "$here/windows/wine_env.sh"
    if ! wine_setup "${GRELHA_WINEPREFIX:-$work/wineprefix}" "$work/$folder/grelha.exe"; then
      wine_skipped=1
    else
      mkdir -p "$work/zip-run"
      cp "$work/$folder/examples/PONTE.DAT" "$work/zip-run/"
      if (cd "$work/zip-run" && "$wine" "$work/$folder/grelha.exe" < ../answers > /dev/null 2> ../zip-run.err); then
        same_outputs "$work/zip-run" ".zip's grelha.exe under Wine"
      else
        fault ".zip: the unpacked grelha.exe failed on PONTE.DAT: $(cat "$work/zip-run.err")"
      fi
    fi
  fi
fi

echo "package_test: $faults faults"
[ $faults -eq 0 ] || exit 1
if [ $wine_skipped = 1 ]; then
  echo "SKIPPED: the packages were checked, but the .zip's grelha.exe was not run (no working Wine)"
  exit 77
fi
