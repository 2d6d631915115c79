#!/bin/sh
# Builds the object library's libFuzzer target with clang++ and runs it for a bounded time over
# a seed corpus of our own fixtures. Exits 77 (skipped) when clang++ or its fuzzer runtime is absent.
# usage: run_fuzz.sh <source dir> <work dir>
src=$1
work=$2
seconds=${LWO_FUZZ_SECONDS:-30}
command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipped"; exit 77; }
mkdir -p "$work/corpus" || exit 1
probe="$work/probe.cpp"
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' > "$probe"
if ! clang++ -fsanitize=fuzzer,address "$probe" -o "$work/probe" 2>/dev/null; then
    echo "clang++ has no fuzzer runtime: skipped"
    exit 77
fi
flags="-std=c++20 -g -O1 -I$src -I$src/src -I$src/include"
# The object library alone: the model loaders in the folder need the engine.
lib=$(ls "$src"/lwobject/*.cpp | grep -v -e '/lws_scene\.cpp$' -e '/lwo_model\.cpp$' -e '/omo_model\.cpp$')
clang++ $flags -DLWO_SEEDGEN "$src"/tests/fuzz/*.cpp $lib -o "$work/lwo_seedgen" || exit 1
"$work/lwo_seedgen" "$work/corpus" || exit 1
clang++ $flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "$src"/tests/fuzz/*.cpp $lib -o "$work/lwo_fuzz" || exit 1
cd "$work" || exit 1
exec ./lwo_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 corpus
