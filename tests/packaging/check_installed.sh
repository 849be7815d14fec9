#!/bin/bash
# Installs the build into a temporary root, as the package does, and checks what a desktop
# needs of it: every file in its place, each PNG icon of its size, the manual pages compressed
# whole; with --metainfo instead, that appstreamcli finds the metainfo, its desktop entry and
# its icon in the installed tree (exits 77, skipped, without appstreamcli).
#   check_installed.sh [--metainfo] CMAKE BUILD_DIR APP_ID [RSVG_CONVERT]
# RSVG_CONVERT is the renderer the build found; without one there are no PNG icons to check,
# and a tree that is right otherwise is reported skipped.
metainfo=false
if [[ $1 == --metainfo ]]; then
    metainfo=true
    shift
fi
cmake=$1 build=$2 id=$3 renderer=$4
if $metainfo && ! command -v appstreamcli >/dev/null 2>&1; then
    echo "appstreamcli is not installed (scripts/setup installs appstream): skipped"
    exit 77
fi
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null || exit 1
if $metainfo; then
    appstreamcli validate-tree --no-net "$root"
    exit
fi

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
usr=$root/usr
for file in bin/tallix bin/tallix-cli; do
    [[ -x $usr/$file ]] || fail "no program $file"
done
for file in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" share/bash-completion/completions/tallix-cli \
    share/doc/tallix/copyright; do
    [[ -s $usr/$file ]] || fail "no $file"
done
for file in share/man/man1/tallix.1.gz share/man/man1/tallix-cli.1.gz \
    share/doc/tallix/changelog.gz; do
    gzip -t "$usr/$file" 2>/dev/null || fail "$file is missing or not whole"
done
if [[ ! -x $renderer ]]; then
    ((failed)) && exit 1
    echo "no rsvg-convert when the build was configured (scripts/setup installs librsvg2-bin):"
    echo "the PNG icons were not made, and are not checked: skipped"
    exit 77
fi
for size in 16 22 24 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG file.
    got=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }')
    [[ $got == "${size}x$size" ]] || fail "${size}x$size icon: ${got:-missing}"
done
exit $failed
