#!/bin/sh
# The runtime folder as the build made it: the program and its dat/, nothing a test left.
# usage: check_runtime.sh record|check <runtime dir> <snapshot file> [other folder...]
# record lists dat/ into the snapshot; check compares dat/ with it, and fails on anything else in
# the runtime folder or on a settings file in the other folders (where test programs live).
mode=$1
run=$2
snap=$3
shift 3
list() { (cd "$run" && find dat -printf '%p %s %T@\n' | LC_ALL=C sort); }
case $mode in
record)
    list > "$snap"
    exit 0
    ;;
check)
    bad=0
    if ! list | cmp -s - "$snap"; then
        echo "dat/ changed during the tests:"
        list | diff "$snap" - | grep '^[<>]'
        bad=1
    fi
    extra=$(cd "$run" && ls -A | grep -v -x -e korvel5 -e dat)
    if [ -n "$extra" ]; then
        echo "left in the runtime folder:"
        echo "$extra"
        bad=1
    fi
    for d in "$@"; do
        if [ -e "$d/korvel5.cfg" ]; then
            echo "left in $d: korvel5.cfg"
            bad=1
        fi
    done
    [ $bad = 0 ] && echo "runtime folder and dat/ as the build made them"
    exit $bad
    ;;
esac
echo "usage: $0 record|check <runtime dir> <snapshot file> [folder...]"
exit 2
