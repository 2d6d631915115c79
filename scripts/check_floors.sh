#!/bin/sh
# Every include points down the floors: platform/ -> engine/ -> lwobject/ -> the game folders
# (src/<subsystem>/, include/; src/data below src/turn) -> src/shell/. Prints each include that points up; exits 1 if any.
# usage: check_floors.sh <source dir>
src=${1:-.}
cd "$src" || exit 2
bad=0
# folder, then the include prefixes it may name ("-" stands for the shared records in include/)
check() {
    dir=$1
    shift
    [ -d "$dir" ] || return 0
    allowed=$*
    for f in $(find "$dir" -name '*.h' -o -name '*.cpp' -o -name '*.inc' -o -name '*.c'); do
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" | while IFS= read -r line; do
            inc=$(printf '%s\n' "$line" | sed 's/.*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/')
            ok=0
            for a in $allowed; do
                case $inc in
                "$a"/*) ok=1 ;;
                esac
                # a header beside the file
                [ -f "$(dirname "$f")/$inc" ] && [ "${inc#*/}" = "$inc" ] && ok=1
            done
            [ $ok = 1 ] || echo "$f: ${line#*:}"
        done
    done
}
game="ui data battle turn ai map command view3d"
out=$( {
    check platform platform
    check engine engine platform
    check lwobject lwobject engine platform
    for g in $game; do
        # the game folders name each other, the shared records and everything below; not the
        # shell, and the data (the lowest game folder) not the turn engine
        if [ "$g" = data ]; then
            check "src/$g" $(printf '%s\n' $game | grep -v -x turn) lwobject engine platform
        else
            check "src/$g" $game lwobject engine platform
        fi
    done
} )
# Shared records: a bare name that resolves in include/ is allowed only in the game and shell.
game_out=$(printf '%s\n' "$out" | while IFS= read -r l; do
    [ -n "$l" ] || continue
    inc=$(printf '%s\n' "$l" | sed 's/.*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/')
    case $l in
    src/*) [ -f "include/$inc" ] && continue ;;
    esac
    printf '%s\n' "$l"
done)
if [ -n "$game_out" ]; then
    echo "includes pointing up a floor:"
    printf '%s\n' "$game_out"
    exit 1
fi
echo "every include points down"
