#!/bin/sh
# Sets up, builds and runs the game or its tests on a Debian machine.
#   ./nimbo.sh play   install what is missing, build, run the game
#   ./nimbo.sh test   install what is missing, check the formatting, build, run
#                     every test (a normal build, then the suite under ASan and UBSan)
#   ./nimbo.sh fuzz [SECONDS]   run every fuzz target for SECONDS (default 60)
#   ./nimbo.sh soak   build, then kill a saving program 500 times and check
#                     that no reported save is lost, and kill the game 200
#                     times while it queues and sends analytics events
#   ./nimbo.sh walk   build, then walk the test episodes at random for 20
#                     minutes of game time (fixed seed) and check for errors
#   ./nimbo.sh replay [FRAMES] [SEED...]   build, then let the automatic player
#                     replay episode 1 for 30 minutes of game time per seed
#                     (default 11 and 12) and report completions, errors, peak memory
set -eu
cd "$(dirname "$0")"

PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
 libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev libsndfile1-dev
 libboost-context-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
 libbox2d-dev libcpp-httplib-dev librsvg2-bin pngnq sox fonts-comic-neue fonts-dejavu-core
 xvfb xauth x11-utils clang-format git clang-16 libclang-rt-16-dev time lld"

install_missing() {
    missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    as_root=""
    [ "$(id -u)" -ne 0 ] && as_root="sudo"
    $as_root apt-get update
    DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y --no-install-recommends $missing
}

jobs=$(nproc 2>/dev/null || echo 4)

build() { # build DIR [cmake options...]
    dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

check_format() { # every tracked C++ file as .clang-format lays it out
    files=$(git ls-files '*.cpp' '*.h')
    [ -n "$files" ] || { echo "format check: no tracked C++ files (not a git checkout?)" >&2; return 1; }
    # shellcheck disable=SC2086 # the names are split on purpose; tracked names hold no spaces
    clang-format --dry-run --Werror $files ||
        { echo "format check failed: run clang-format -i on the files above" >&2; return 1; }
}

run_tests() { # run_tests DIR [ctest options...]
    dir=$1
    shift
    (cd "$dir" && ctest -j "$jobs" --output-on-failure --timeout 300 "$@")
}

# Fuzz targets: fuzz/NAME.cpp is the target build-fuzz/fuzz_NAME; its line
# "// Seeds: ..." names the files that seed its corpus.
build_fuzz() {
    CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS=-O1 -DNIMBO_SANITIZE=ON -DNIMBO_FUZZ=ON -DNIMBO_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$jobs" --target nimbo_fuzz
}

run_fuzz() { # run_fuzz LIBFUZZER-OPTIONS...: every target over its corpus
    for source in fuzz/*.cpp; do
        name=$(basename "$source" .cpp)
        corpus=build-fuzz/corpus/$name
        mkdir -p "$corpus"
        for seed in $(sed -n 's|^// Seeds: ||p' "$source"); do
            if [ -f "$seed" ]; then cp "$seed" "$corpus/seed-$(echo "$seed" | tr / _)"; fi
        done
        echo "fuzz_$name:"
        LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp" \
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "build-fuzz/fuzz_$name" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
            -artifact_prefix="build-fuzz/$name-" -print_final_stats=1 "$@" "$corpus" \
            2>"build-fuzz/$name.log" || { tail -n 60 "build-fuzz/$name.log"; return 1; }
        grep -E '^(Done|stat::number_of_executed_units)' "build-fuzz/$name.log"
    done
}

case "${1:-play}" in
play)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Develop
    cd build
    if [ -n "${DISPLAY:-}" ]; then
        exec ./nimbo-quiz --release
    else
        ./nimbo-quiz --release --headless --frames 120 --screenshot-at 119:screenshot.png
        echo "No display: ran headless and saved build/screenshot.png"
    fi
    ;;
test)
    install_missing
    check_format
    build build -DCMAKE_BUILD_TYPE=Develop -DNIMBO_WERROR=ON
    # The Release type compiles too, beside the tests, with the programs that are
    # built on demand: the benchmarks are measured there, and its optimiser warns
    # differently.
    mkdir -p build-release
    (cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBO_WERROR=ON &&
        cmake --build build-release -j "$jobs" --target nimbo-quiz nimbo_tests nimbo_bench \
            nimbo_soak nimbo_analytics_soak) \
        >build-release/compile.log 2>&1 &
    release=$!
    run_tests build
    # The whole suite once more in one process, where one test can disturb the next.
    (cd build && ./nimbo_tests --gtest_brief=1)
    wait "$release" || { tail -n 40 build-release/compile.log; exit 1; }
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DNIMBO_SANITIZE=ON -DNIMBO_BENCH=OFF -DNIMBO_WERROR=ON
    LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests build-asan
    # Every fuzz target over its corpus: 4000 runs each, 12 seconds at most.
    build_fuzz
    run_fuzz -runs=4000 -max_total_time=12
    ;;
fuzz)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Develop # its generated resources seed the corpora
    build_fuzz
    run_fuzz -max_total_time="${2:-60}"
    ;;
soak)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Develop
    cmake --build build -j "$jobs" --target nimbo_soak nimbo_analytics_soak
    tests/soak/soak.sh build/nimbo_soak "${2:-500}" "${3:-13}"
    build/nimbo_analytics_soak 200 16
    ;;
walk)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Develop
    (cd build && NIMBO_WALK_MINUTES="${2:-20}" ./nimbo_tests --gtest_filter='RandomWalkRun.*')
    ;;
replay)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Develop
    shift
    tests/replay/replay.sh build "$@"
    ;;
*)
    echo "usage: $0 [play|test|fuzz [SECONDS]|soak|walk|replay [FRAMES] [SEED...]]" >&2
    exit 2
    ;;
esac
