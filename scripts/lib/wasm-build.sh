# The runtime built for WebAssembly into build-web/wasm/, sourced by the scripts that
# need it (scripts/web, scripts/players):
#   build_wasm ROOT JOBS WHO
# installs the toolchain and builds its libraries the first time (scripts/web-deps),
# and shows the build's log only when it fails; its one progress line is headed by WHO.
build_wasm() {
    local root="$1" jobs="$2" who="$3"
    local deps="$root/build-web/deps" wasm="$root/build-web/wasm"
    "$root/scripts/web-deps" "$deps"
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    if [ ! -f "$wasm/CMakeCache.txt" ]; then
        echo "$who: building the runtime for WebAssembly" >&2
        emcmake cmake -S "$root" -B "$wasm" -DCMAKE_BUILD_TYPE=Release \
            -DZEM_WEB_DEPS="$deps/prefix" >"$root/build-web/wasm-configure.log" 2>&1 ||
            { cat "$root/build-web/wasm-configure.log" >&2; return 1; }
    fi
    cmake --build "$wasm" -j"$jobs" >"$root/build-web/wasm-build.log" 2>&1 ||
        { tail -n 40 "$root/build-web/wasm-build.log" >&2; return 1; }
}
