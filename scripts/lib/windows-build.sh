# The runtime built for 64-bit Windows into build-windows/runtime/zem.exe, sourced by the
# scripts that need it (scripts/players), with the libraries' default cache folder:
#   build_windows ROOT JOBS WHO
# builds the libraries the first time (scripts/windows-deps, into the user's cache,
# where later builds and other checkouts find them), and shows the build's log only
# when it fails or warns; its one progress line is headed by WHO.

# Where scripts/windows-deps keeps the Windows libraries unless told otherwise: the user's
# cache, shared by every checkout on the machine.
windows_deps_cache="${XDG_CACHE_HOME:-$HOME/.cache}/zem/windows-deps"

build_windows() {
    local root="$1" jobs="$2" who="$3"
    local deps="$windows_deps_cache" out="$root/build-windows/runtime"
    "$root/scripts/windows-deps" "$deps"
    mkdir -p "$out"
    if [ ! -f "$out/CMakeCache.txt" ]; then
        echo "$who: building the runtime for Windows" >&2
        cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DZEM_WINDOWS_DEPS="$deps/prefix" >"$root/build-windows/runtime-configure.log" 2>&1 ||
            { cat "$root/build-windows/runtime-configure.log" >&2; return 1; }
    fi
    cmake --build "$out" -j"$jobs" >"$root/build-windows/runtime-build.log" 2>&1 ||
        { tail -n 40 "$root/build-windows/runtime-build.log" >&2; return 1; }
    grep -i "warning:" "$root/build-windows/runtime-build.log" >&2 || true
}
