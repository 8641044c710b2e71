#!/usr/bin/env bash
# The Windows build against the Linux build.  Every example and every
# whole-run fixture goes through the four questions of the dialogue in
# several ways (listing file or screen, with and without the consistency
# reports, diagrams annulled, CR LF data files and answers), grelha-svg
# draws the runs that end normally and writes their report page, the
# dialogue's refusals are met (missing file, a directory, no name, a name
# too long, a listing that would be the data file, a bad unit answer,
# answers that run out), earlier outputs are replaced or kept whole and a
# killed run's lock file is taken, and grelha-envelope runs the bridge
# deck's vehicle, starting grelha itself, and grelha-deck generates the
# example deck.  Each
# run happens twice, in a directory of its own: with the Linux executables
# and with the Windows ones under Wine.  The exit status, standard output
# and error, and every file left in the directory are then compared byte
# for byte.  Three things are set aside: the elapsed time on the console's
# last line and the date in the run's manifest, which differ from run to
# run, and the characters of a load
# case's name that Windows file names cannot hold (control bytes and
# : * ? " < > |), which become '_' in its side-file names there, so that a
# Linux file name is paired with its Windows one after that change (and
# after reading its other bytes in the Windows code page).
#
#   tests/windows/compare.sh LINUX_BIN_DIR WINDOWS_BIN_DIR WORK_DIR
#
# Wine's prefix is WORK_DIR/wineprefix, or $GRELHA_WINEPREFIX when set; at
# most $GRELHA_JOBS runs (default: the number of cores) go at a time.
#
# Exit status: 0 everything equal, 1 a difference (each one named), 2 a
# wrong call, 77 Wine cannot run the Windows executables on this machine
# (the comparison has not been made; CTest shows the test as skipped).
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 LINUX_BIN_DIR WINDOWS_BIN_DIR WORK_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
linux_dir=$(cd "$1" && pwd) || exit 2
windows_dir=$(cd "$2" && pwd) || exit 2
mkdir -p "$3" && work=$(cd "$3" && pwd) || exit 2
jobs=${GRELHA_JOBS:-$(nproc)}

tools="grelha grelha-svg grelha-envelope grelha-deck"
for tool in $tools; do
  for exe in "$linux_dir/$tool" "$windows_dir/$tool.exe"; do
    if [ ! -f "$exe" ]; then
      echo "compare.sh: $exe: no such executable (build the Linux and the Windows executables first)" >&2
      exit 2
    fi
  done
done

# shellcheck source=tests/windows/wine_env.sh
. "$here/wine_env.sh"
wine_setup "${GRELHA_WINEPREFIX:-$work/wineprefix}" "$windows_dir/grelha.exe" || exit 77

rm -rf "$work/linux" "$work/windows" "$work/runs" "$work/restarted"
mkdir -p "$work/linux" "$work/windows"
: > "$work/runs"

# One run: LABEL, the data file (a path in the source tree, or - for none),
# the name it is copied as, its line ends (lf or crlf), grelha's answers
# (printf escapes; - runs no grelha), a command that prepares the directory
# (or -), and the tools run afterwards when grelha ended with 0 (-, or
# steps "TOOL ARGUMENTS" separated by ';', grelha's command line among
# them; {/} in them stands for the system's own separator, '/' on Linux and
# '\' on Windows).
add_run() {
  local label=$1 source=$2 as=$3 ends=$4 answers=$5 prepare=$6 steps=$7 side
  for side in linux windows; do
    local dir="$work/$side/$label"
    mkdir -p "$dir/run"
    if [ "$source" != - ]; then
      if [ "$ends" = crlf ]; then
        sed 's/$/\r/' "$source_dir/$source" > "$dir/run/$as"
      else
        cp "$source_dir/$source" "$dir/run/$as"
      fi
    fi
    # shellcheck disable=SC2059
    printf "$answers" > "$dir/answers"
    if [ "$ends" = crlf ]; then sed -i 's/$/\r/' "$dir/answers"; fi
    if [ "$prepare" != - ]; then (cd "$dir/run" && eval "$prepare"); fi
    {
      echo "cd '$dir/run' || exit 1"
      if [ "$answers" != - ]; then
        run_line $side "$label" "$(command_of $side grelha)" ../answers ../stdout ../stderr ../status
        echo "[ \"\$(cat ../status)\" = 0 ] || exit 0"
      fi
      local n=0 step
      IFS=';' read -ra step_list <<< "$steps"
      local separator=/
      [ $side = windows ] && separator='\\'  # one, once go.sh's shell has read it
      for step in "${step_list[@]}"; do
        [ "$step" = - ] && continue
        step=${step//\{\/\}/"$separator"}
        n=$((n + 1))
        run_line $side "$label" "$(command_of $side "${step%% *}") ${step#* }" /dev/null \
          ../step$n.stdout ../step$n.stderr ../step$n.status
      done
    } > "$dir/go.sh"
  done
  echo "$label" >> "$work/runs"
}

# The lines of go.sh that run COMMAND with its standard files and keep its
# status.  A Windows program that ends with status 1 without a byte of
# output never ran (Wine's start failed, as it rarely does with many
# programs starting together; every tool writes something): it is run once
# more, and the restart is listed.
run_line() {
  local side=$1 label=$2 command=$3 input=$4 output=$5 error=$6 status=$7
  echo "$command < $input > $output 2> $error; s=\$?"
  if [ "$side" = windows ]; then
    echo "if [ \$s = 1 ] && [ ! -s $output ] && [ ! -s $error ]; then"
    echo "  echo '$label' >> '$work/restarted'"
    echo "  $command < $input > $output 2> $error; s=\$?"
    echo "fi"
  fi
  echo "echo \$s > $status"
}

# How a side runs one of the tools.
command_of() {
  if [ "$1" = linux ]; then
    echo "'$linux_dir/$2'"
  else
    echo "'$wine' '$windows_dir/$2.exe'"
  fi
}

# Every example and fixture through the dialogue: listing file with the
# consistency reports (then drawn), screen without them, diagrams annulled;
# the examples once more with CR LF line ends.  A name longer than the
# name field's 12 characters is copied under a short one.
data_files=0
for path in "$source_dir"/examples/*.DAT "$source_dir"/tests/cases/*; do
  [ -f "$path" ] || continue
  source=${path#"$source_dir"/}
  case $source in *.expected.L) continue ;; esac
  data_files=$((data_files + 1))
  name=$(basename "$source")
  as=$name
  [ ${#as} -le 12 ] || as=DADOS.DAT
  add_run "$name-file" "$source" "$as" lf "$as\n\nS\nN\n" - \
    "grelha-svg $as --out svg;grelha-svg $as --out html --html"
  add_run "$name-screen" "$source" "$as" lf "$as\n1\nN\nN\n" - -
  add_run "$name-annul" "$source" "$as" lf "$as\n\nN\nS\n" - -
  # The command line: the listing and the CSV tables with the reports.
  add_run "$name-command" "$source" "$as" lf - - "grelha --csv --reports $as"
  case $source in
    examples/*)
      add_run "$name-crlf" "$source" "$as" crlf "$as\n\nS\nN\n" - "grelha-svg $as --out svg"
      add_run "$name-command-screen" "$source" "$as" lf - - "grelha --screen --no-diagrams $as"
      # A data file in a directory of its own, named with the system's
      # separator (backslashes on Windows); its outputs go beside it.
      add_run "$name-command-directory" "$source" "$as" crlf - "mkdir -p obras/a && mv $as obras/a/" \
        "grelha --csv obras{/}a{/}$as;grelha-svg obras{/}a{/}$as --out obras{/}svg"
      ;;
  esac
done

# The dialogue's refusals and the pictures tool's own failures.
add_run missing-file - - lf 'NADA.DAT\n\nS\nN\n' - -
add_run directory - - lf 'DADOS\n\nS\nN\n' 'mkdir DADOS' -
add_run no-name - - lf '\n\nS\nN\n' - -
add_run name-too-long tests/cases/cantilever.dat CANTILEVER.DAT lf 'CANTILEVER.DAT\n\nS\nN\n' - -
add_run listing-is-data tests/cases/cantilever.dat VIGA.L lf 'VIGA.L\n\nS\nN\n' - -
add_run unit-letter tests/cases/cantilever.dat VIGA.DAT lf 'VIGA.DAT\nl\nS\nN\n' - -
add_run answers-run-out tests/cases/cantilever.dat VIGA.DAT lf 'VIGA.DAT\n' - -
add_run listing-is-directory tests/cases/cantilever.dat VIGA.DAT lf 'VIGA.DAT\n\nS\nN\n' \
  'mkdir VIGA.L' -
add_run svg-without-run tests/cases/svg_simple_beam.dat VIGA.DAT lf 'VIGA.DAT\n\nS\nN\n' \
  'mkdir CASO1.REA' "grelha-svg VIGA.DAT --out svg"
add_run help - - lf - - "grelha --help;grelha --version;grelha-svg --help;grelha-envelope --help;grelha-deck --help"
add_run command-refusals tests/cases/cantilever.dat VIGA.DAT lf - - \
  "grelha NADA.DAT;grelha obras/nada/VIGA.DAT;grelha --bogus VIGA.DAT;grelha;grelha VIGA.DAT OUTRO.DAT"

# Outputs replaced all or none, and the directory lock: an earlier run's
# files replaced by a run that ends normally, kept whole by one that
# fails (its answers run out, or a field is not a number) with no
# temporary left; the lock file of a killed run, which does not lock.
old_files='printf "old listing" > VIGA.L; printf "old side file" > CASO1.REA; printf "old" > CASO1.PLO'
add_run old-outputs-replaced tests/cases/svg_simple_beam.dat VIGA.DAT lf 'VIGA.DAT\n\nS\nN\n' \
  "$old_files" -
add_run old-outputs-kept tests/cases/svg_simple_beam.dat VIGA.DAT lf 'VIGA.DAT\n\nS\n' \
  "$old_files" -
add_run old-outputs-kept-bad-field tests/cases/crash_record_cr_cr_lf VIGA.DAT lf \
  'VIGA.DAT\n\nS\nN\n' "$old_files" -
add_run killed-run-lock tests/cases/svg_simple_beam.dat VIGA.DAT lf 'VIGA.DAT\n\nS\nN\n' \
  'printf "4242\n" > GRELHA.LCK' -

# grelha-envelope: the bridge deck's vehicle, combinations and envelopes,
# grelha started by the tool (CreateProcessW on Windows).
add_run envelope-ponte examples/PONTE.DAT PONTE.DAT lf - 'cp "$source_dir/examples/PONTE.ENV" .' \
  "grelha-envelope PONTE.DAT PONTE.ENV --out envelopes;grelha-envelope PONTE.DAT PONTE.ENV --out page --html --units kN,m"
add_run envelope-codes examples/PONTE.DAT PONTE.DAT lf - 'cp "$source_dir/examples/NORMAS.ENV" .' \
  "grelha-envelope PONTE.DAT NORMAS.ENV --out normas"
add_run envelope-codes-shaped examples/PONTE.DAT PONTE.DAT lf - \
  'cp "$source_dir/tests/cases/envelope_codes_shaped.env" NARROW.ENV' \
  "grelha-envelope PONTE.DAT NARROW.ENV --out narrow"
add_run envelope-ponte-crlf examples/PONTE.DAT PONTE.DAT crlf - \
  'sed "s/\$/\r/" "$source_dir/examples/PONTE.ENV" > PONTE.ENV' \
  "grelha-envelope PONTE.DAT PONTE.ENV --out envelopes"

# grelha-deck: the example's deck file, with LF and CR LF line ends, its
# data file written into a folder and analysed; its refusals.
add_run deck-obliqua examples/OBLIQUA.DECK OBLIQUA.DECK lf - - \
  "grelha-deck OBLIQUA.DECK --out gen{/}OBLIQUA.DAT;grelha --csv gen{/}OBLIQUA.DAT"
add_run deck-obliqua-crlf examples/OBLIQUA.DECK OBLIQUA.DECK crlf - - "grelha-deck OBLIQUA.DECK"
add_run deck-refusals tests/cases/deck_ponte.deck PONTE.DAT lf - - \
  "grelha-deck PONTE.DAT;grelha-deck NADA.DECK;grelha-deck --bogus PONTE.DAT"

if [ $data_files -lt 3 ]; then
  echo "compare.sh: only $data_files data files found under $source_dir: nothing to compare" >&2
  exit 2
fi
count=$(wc -l < "$work/runs")
echo "compare.sh: $count runs of $data_files examples and whole-run cases and the refusals," \
  "each with the Linux and the Windows executables ($jobs at a time)"
started=$SECONDS
for side in linux windows; do
  sed "s|^|$work/$side/|; s|\$|/go.sh|" "$work/runs" | xargs -P "$jobs" -n 1 bash
done

echo "compare.sh: ran in $((SECONDS - started)) s"
if [ -s "$work/restarted" ]; then
  echo "compare.sh: Wine did not start a program of these runs, which ran again: $(sort -u "$work/restarted" | tr '\n' ' ')"
fi

# The elapsed time is the one part of the console that differs by design,
# the date of the run the one part of its manifest.
mask_time() {
  sed -E 's/(TEMPO TOTAL DE PROCESSAMENTO = )[ 0-9*]{2}:[ 0-9*]{2}:[ 0-9.*]{5}/\1HH:MM:SS.SS/' "$1"
}
mask_date() {
  sed -E 's/^date [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$/date YYYY-MM-DDTHH:MM:SSZ/' "$1"
}
# A report page names the date of its run (grelha-svg's from the manifest,
# grelha-envelope's its own) in its heading and its print frame.
mask_page_date() {
  sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z/YYYY-MM-DDTHH:MM:SSZ/g' "$1"
}

# A Linux file name as the Windows build names the same file: what its
# names cannot hold becomes '_', and the other bytes are characters of the
# ANSI code page (Wine's is Windows-1252), which Wine shows in UTF-8.
windows_names() {
  LC_ALL=C sed 's/[\x01-\x1f:*?"<>|]/_/g' | iconv -f WINDOWS-1252 -t UTF-8
}

# The names of side files and tables a Linux manifest records (control
# bytes written \xHH), as the Windows build names the files.
windows_side_names() {
  LC_ALL=C sed -E '/^(side|table) /{s/\\x[01][0-9a-f]/_/g; s/[:*?"<>|]/_/g}'
}

differences=0
files=0
differ() {
  echo "DIFFERENT: $1"
  differences=$((differences + 1))
}
while read -r label; do
  l="$work/linux/$label"
  w="$work/windows/$label"
  for f in status stdout stderr $(cd "$l" && ls | grep '^step'); do
    [ -e "$l/$f" ] || [ -e "$w/$f" ] || continue
    files=$((files + 1))
    cmp -s <(mask_time "$l/$f") <(mask_time "$w/$f") || differ "$label: $f"
  done
  if ! cmp -s <(cd "$l/run" && find . | windows_names | sort) <(cd "$w/run" && find . | sort); then
    differ "$label: the files left: $(diff <(cd "$l/run" && find . | windows_names | sort) \
      <(cd "$w/run" && find . | sort) | grep -a '^[<>]' | tr '\n' ' ')"
    continue
  fi
  while IFS= read -r f; do
    files=$((files + 1))
    wf="$w/run/$(printf '%s\n' "$f" | windows_names)"
    case $f in
      *.MAN)
        cmp -s <(mask_date "$l/run/$f" | windows_side_names) <(mask_date "$wf") ||
          differ "$label: $f"
        ;;
      *.html)
        cmp -s <(mask_page_date "$l/run/$f") <(mask_page_date "$wf") || differ "$label: $f"
        ;;
      *) cmp -s "$l/run/$f" "$wf" || differ "$label: $f" ;;
    esac
  done < <(cd "$l/run" && find . -type f | sort)
done < "$work/runs"

echo "compare.sh: $files outputs of $count runs compared byte for byte, $differences different"
[ $differences -eq 0 ]
