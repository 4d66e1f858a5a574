#!/bin/sh
# Sets up, builds and runs the game or its tests on a Debian machine.
#   ./nimbo.sh play   install what is missing, build, run the game
#   ./nimbo.sh test   install what is missing, check the formatting, build, run
#                     every test (a normal build, then the suite under ASan and UBSan)
#   ./nimbo.sh soak   build, then kill a saving program 500 times and check
#                     that no reported save is lost
#   ./nimbo.sh walk   build, then walk the test episodes at random for 20
#                     minutes of game time (fixed seed) and check for errors
set -eu
cd "$(dirname "$0")"

PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
 libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev libsndfile1-dev
 libboost-context-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
 libbox2d-dev libcpp-httplib-dev librsvg2-bin pngnq sox fonts-comic-neue fonts-dejavu-core
 xvfb xauth x11-utils clang-format git"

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

run_tests() { # run_tests DIR
    (cd "$1" && ctest -j "$jobs" --output-on-failure --timeout 300)
}

case "${1:-play}" in
play)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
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
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DNIMBO_SANITIZE=ON -DNIMBO_BENCH=OFF
    LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests build-asan
    ;;
soak)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    tests/soak/soak.sh build/nimbo_soak "${2:-500}" "${3:-13}"
    ;;
walk)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    (cd build && NIMBO_WALK_MINUTES="${2:-20}" ./nimbo_tests --gtest_filter='RandomWalkRun.*')
    ;;
*)
    echo "usage: $0 [play|test|soak|walk]" >&2
    exit 2
    ;;
esac
