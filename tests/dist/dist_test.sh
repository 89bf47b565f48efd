#!/usr/bin/env bash
# dist_test.sh install|package BUILD SOURCE
#   install: `cmake --install` into a scratch prefix: the program folder has the build's shape,
#            the launcher finds it, the desktop files pass their validators.
#   package: the Debian package CPack makes of BUILD: its control data, its files, and the
#            program run from the files unpacked into a scratch root.
set -uo pipefail
part=$1 build=$2 source=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
app_id=example.velmora.kruhomer
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

# The files of build/'s program folder, relative to it (build/lang/ holds CMake's files too).
program_files() {
  (cd "$build" && { ls kruhomer kruhomer-cli kruhomer-render.so kruhomer-office.so print*.so lang/*.so lang/*.html; find data outputs -type f; } |
     LC_ALL=C sort)
}

# The folder holds the build's program folder file for file (bytes equal where nothing is
# stripped) with the launcher links in bin/.
check_program_folder() {
  local folder=$1 f
  while read -r f; do
    if [ ! -f "$folder/$f" ]; then fail "$folder/$f is missing"; continue; fi
    case $f in
      *.so | kruhomer | kruhomer-cli) [ -x "$folder/$f" ] || [[ $f == *.so ]] || fail "$f is not executable" ;;
      *) cmp -s "$build/$f" "$folder/$f" || fail "$folder/$f differs from the build's" ;;
    esac
  done < <(program_files)
  for f in kruhomer kruhomer-cli; do
    [ "$(readlink "$folder/bin/$f")" = "../$f" ] || fail "bin/$f is not a link to ../$f"
  done
}

# A CNC program made through the launcher from the shipped lists and templates of the folder
# equals the golden one (the date aside).
check_runs() {
  local launcher=$1 case=$source/tests/golden/shipped_linuxcnc_drill out=$scratch/out.nc
  rm -f "$out"
  mkdir -p "$scratch/config"
  # the case's command line, less the program folder: the launcher finds its own
  local args=() line skip=0
  while IFS= read -r line; do
    if ((skip)); then skip=0; continue; fi
    [ "$line" = --program-folder ] && { skip=1; continue; }
    line=${line//\{case\}/$case}
    args+=("${line//\{out\}/$out}")
  done < "$case/args"
  if ! LC_ALL=C XDG_CONFIG_HOME=$scratch/config HOME=$scratch "$launcher" "${args[@]}" \
       > "$scratch/cli.log" 2>&1; then
    fail "$launcher cnc failed: $(cat "$scratch/cli.log")"
    return
  fi
  awk 'NR == FNR { e[FNR] = $0; n = FNR; next }
       { x = e[FNR]; i = index(x, "{date}")
         if (i ? substr($0, 1, i - 1) != substr(x, 1, i - 1) : $0 != x) bad = 1 }
       END { exit bad || FNR != n }' "$case/expected.file" "$out" ||
    fail "the CNC program made by $launcher differs from $case/expected.file"
  # a txt export is written by kruhomer-cli itself; an emf, as the other drawn kinds, goes on in
  # kruhomer-render.so, which the launcher's target finds beside itself
  rm -f "$scratch/out.txt" "$scratch/build.txt" "$scratch/out.emf" "$scratch/build.emf"
  for kind in txt emf; do
    if ! LC_ALL=C XDG_CONFIG_HOME=$scratch/config HOME=$scratch "$launcher" export "$case/job.krd" --kind $kind \
         --out "$scratch/out.$kind" > "$scratch/cli.log" 2>&1; then
      fail "$launcher export --kind $kind failed: $(cat "$scratch/cli.log")"
      return
    fi
    LC_ALL=C XDG_CONFIG_HOME=$scratch/config HOME=$scratch "$build/kruhomer-cli" export "$case/job.krd" --kind $kind \
      --out "$scratch/build.$kind" > /dev/null 2>&1
    [ -s "$scratch/out.$kind" ] && cmp -s "$scratch/out.$kind" "$scratch/build.$kind" ||
      fail "the $kind export made by $launcher differs from the build's"
  done
}

# share/: the menu entry, the AppStream data, the file type and the icons.
check_share() {
  local share=$1 launcher=$2 size
  local desktop=$share/applications/$app_id.desktop
  local said
  said=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$said" ] || fail "desktop-file-validate: $said"
  grep -qxF "Exec=$launcher %f" "$desktop" || fail "$desktop: Exec is not $launcher %f"
  grep -qxF "MimeType=application/x-kruhomer-job;" "$desktop" || fail "$desktop: no job document type"
  check "appstreamcli validate" appstreamcli validate --no-net --pedantic --explain \
    "$share/metainfo/$app_id.metainfo.xml"
  # the job document's type as the desktop's database sees it
  local mime=$scratch/mime
  rm -rf "$mime" && mkdir -p "$mime/packages"
  cp "$share/mime/packages/$app_id.xml" "$mime/packages/"
  update-mime-database "$mime" > "$scratch/mime.log" 2>&1 || fail "update-mime-database: $(cat "$scratch/mime.log")"
  grep -q '^50:application/x-kruhomer-job:\*\.krd$' "$mime/globs2" || fail "*.krd is not a Kruhomer job"
  for size in 16 22 24 32 48 64 128 256; do
    local png=$share/icons/hicolor/${size}x$size/apps/$app_id.png
    # a PNG's width and height are the big-endian words at bytes 16 and 20
    [ "$(od -An -tx1 -j16 -N8 "$png" 2>/dev/null | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
      fail "$png is not a ${size}x$size PNG"
  done
  cmp -s "$share/icons/hicolor/scalable/apps/$app_id.svg" "$source/src/ui/app/images/kruhomer.svg" ||
    fail "no scalable icon"
  # the manual pages, where man finds them beside bin/, and the completion, where bash-completion does
  local page
  for page in kruhomer kruhomer-cli; do
    said=$(MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null) && [ -z "$said" ] ||
      fail "$page(1): $said"
  done
  [ "$(bash -c 'source "$0"; complete -p kruhomer-cli' "$share/bash-completion/completions/kruhomer-cli" 2>&1)" = \
    "complete -F _kruhomer_cli kruhomer-cli" ] || fail "no bash completion of kruhomer-cli"
}

case $part in
install)
  prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" || { cat "$scratch/install.log"; exit 1; }
  check_program_folder "$prefix"
  check_runs "$prefix/bin/kruhomer-cli"
  check_share "$prefix/share" "$prefix/bin/kruhomer"
  # a prefix with a blank: the launcher's path is quoted
  spaced="$scratch/with space"
  cmake --install "$build" --component desktop --prefix "$spaced" > "$scratch/install.log" ||
    fail "install into $spaced"
  said=$(desktop-file-validate "$spaced/share/applications/$app_id.desktop" 2>&1) && [ -z "$said" ] ||
    fail "desktop-file-validate: $said"
  grep -qxF "Exec=\"$spaced/bin/kruhomer\" %f" "$spaced/share/applications/$app_id.desktop" ||
    fail "the launcher's path is not quoted"
  [ ! -e "$prefix/usr" ] && [ ! -e "$prefix/share/applications/kruhomer.desktop" ] || fail "stray files"
  ;;
package)
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
  deb=$(ls "$scratch"/pkg/kruhomer_*.deb)
  [ -f "$deb" ] || { echo "FAIL: no package made"; cat "$scratch/cpack.log"; exit 1; }
  depends=$(dpkg-deb --field "$deb" Depends)
  echo "Depends: $depends"
  # every library the executables and libraries link, by the package that holds it, and the
  # package of Qt's SVG plug-ins, which draw the icons and are loaded at run time
  unpacked=$scratch/unpacked
  dpkg -x "$deb" "$unpacked"
  linked=()
  while read -r elf; do
    while read -r lib; do
      path=$(ldd "$elf" | awk -v lib="$lib" '$1 == lib { print $3 }')
      [ -n "$path" ] || { fail "$elf: $lib is not found"; continue; }
      linked+=("$(realpath "$path")")
    done < <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  done < <(find "$unpacked/opt/kruhomer" -type f \( -name '*.so' -o -perm -u+x \))
  mapfile -t linked < <(printf '%s\n' "${linked[@]}" | sort -u)
  # dpkg knows a library by the path it was installed under, /lib or /usr/lib
  needed=(libqt6svg6)
  for path in "${linked[@]}"; do
    owner=$(dpkg -S "$path" "${path#/usr}" 2>/dev/null | head -1)
    [ -n "$owner" ] || { fail "no package holds $path"; continue; }
    needed+=("${owner%%:*}")
  done
  for package in $(printf '%s\n' "${needed[@]}" | sort -u); do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package"
  done
  while read -r name; do
    case $name in *-dev | cmake | make | g++* | gcc* | cpp* | pkg-config | ccache) fail "Depends names $name" ;; esac
  done < <(sed 's/([^)]*)//g; s/|/,/g' <<< "$depends" | tr ',' '\n' | tr -d ' ')
  [ "$(dpkg-deb --field "$deb" Package)" = kruhomer ] || fail "package name"
  [ "$(dpkg-deb --field "$deb" Version)" = "$(sed -n 's/^project(Kruhomer VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
    fail "package version"
  dpkg-deb --contents "$deb" > "$scratch/contents"
  for entry in "./usr/bin/kruhomer -> /opt/kruhomer/kruhomer" "./usr/bin/kruhomer-cli -> /opt/kruhomer/kruhomer-cli" \
               "./opt/kruhomer/bin/kruhomer -> ../kruhomer"; do
    grep -qF -- " $entry" "$scratch/contents" || fail "no link $entry"
  done
  if grep -Eq ' \./(opt/kruhomer/share|usr/local|home|root)/' "$scratch/contents"; then fail "files in the wrong places"; fi
  root=$unpacked
  check_program_folder "$root/opt/kruhomer"
  for f in kruhomer kruhomer-cli kruhomer-render.so; do
    readelf -S "$root/opt/kruhomer/$f" | grep -q '\.symtab' && fail "$f is not stripped"
  done
  check_runs "$root/opt/kruhomer/bin/kruhomer-cli"
  check_share "$root/usr/share" /opt/kruhomer/bin/kruhomer
  ;;
*) echo "usage: dist_test.sh install|package BUILD SOURCE" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo ok
