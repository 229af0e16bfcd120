#!/usr/bin/env bash
# A publisher's build ships what it was given: a file changed between two builds is read back
# changed out of the rebuilt installer; a file added to the folder, or one larger than the
# install's work buffer, stops the build with its name (and size and limit); put right, the
# next build succeeds. Works on the publisher's build the Windows build tree makes
# (tests/PublisherSetup.exe) and leaves it as it found it.
#   publisher_build_test.sh WIN_BUILD_DIR READ_ITEM
set -u
win=$1
read_item=$2
product=$win/publisher/product
exe=$win/tests/PublisherSetup.exe
if [ ! -f "$exe" ] || [ ! -d "$product" ]; then
    echo "skipped: the Windows build ($win) has not made the publisher's build yet"
    exit 77
fi
keep=$(mktemp -d)
cp -p "$product/hints_en.txt" "$product/Pendrel.exe" "$keep/"
fail() { echo "FAIL: $*"; exit 1; }
rebuild() { cmake --build "$win" --target PublisherSetup >"$keep/build.log" 2>&1; }
# Copied back as new files, so that the build sees them change again.
restore() {
    cp "$keep/hints_en.txt" "$keep/Pendrel.exe" "$product/"
    rm -f "$product/extra.txt"
    rebuild || cat "$keep/build.log"
    rm -rf "$keep"
}
trap restore EXIT
hints=204    # hints_en.txt

"$read_item" "$exe" $hints | cmp -s - "$product/hints_en.txt" || fail "the first build does not carry hints_en.txt"

echo "one more line from the publisher" >>"$product/hints_en.txt"
rebuild || { cat "$keep/build.log"; fail "the rebuild after a changed file failed"; }
"$read_item" "$exe" $hints | cmp -s - "$product/hints_en.txt" || fail "the rebuilt installer ships the old hints_en.txt"
echo "changed file: shipped"

touch "$product/extra.txt"
rebuild && fail "a file the catalogue does not list was packaged"
grep -q "extra.txt" "$keep/build.log" || fail "the refusal does not name extra.txt"
rm "$product/extra.txt"
rebuild || { cat "$keep/build.log"; fail "the build after removing the extra file failed"; }
echo "added file: refused by name, then built once removed"

truncate -s 16777217 "$product/Pendrel.exe"
rebuild && fail "an item over the work buffer was packaged"
grep -q "refused: Pendrel.exe: 16,777,217 bytes, more than the 16,777,216 the install's work buffer holds" \
    "$keep/build.log" || { cat "$keep/build.log"; fail "the refusal does not name the file, its size and the limit"; }
[ ! -f "$win/publisher/payload/payload.rc" ] || fail "a refused product left a resource script to link"
echo "oversized file: refused with its size and the limit"
echo "PASS publisher_build"
