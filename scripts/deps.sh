#!/usr/bin/env bash
# Builds the target-side libraries that Debian ships only as source packages
# (libcurl static for i686-w64-mingw32; JsonCpp and pugixml as source trees)
# into a cache keyed by the Debian source version. The versions, and curl's
# build recipe, are pinned in deps/versions.txt: another version is a change
# to make on purpose, so a pin the sources cannot serve stops here. A warm run
# only reads the local apt lists: no update, no download.
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
versions_file="$script_dir/../deps/versions.txt"
deps_dir=${ZANDOR_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zandorsetup/deps}
src_list=/etc/apt/sources.list.d/zandorsetup-deb-src.sources
host=i686-w64-mingw32
jobs=${ZANDOR_JOBS:-$(nproc)}  # a shared machine sets fewer

export LC_ALL=C   # stable tool output to parse
export DEBIAN_FRONTEND=noninteractive

updated=0

say() { printf 'deps: %s\n' "$*"; }
die() { printf 'deps: error: %s\n' "$*" >&2; exit 1; }

# Tenths of a second since $1 (an EPOCHREALTIME value).
since() {
    local a=${1/[.,]/} b=${EPOCHREALTIME/[.,]/}
    local d=$(( (b - a) / 100000 ))
    printf '%d.%d s' $((d / 10)) $((d % 10))
}

as_root() {
    if (( EUID == 0 )); then "$@"
    elif command -v sudo >/dev/null; then sudo "$@"
    else die "needs root for: $*"
    fi
}

apt_update() {
    (( updated )) && return 0
    local t=$EPOCHREALTIME
    as_root apt-get update -qq >/dev/null || die "apt-get update failed"
    updated=1
    say "apt-get update ... done ($(since "$t"))"
}

has_deb_src() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] && grep -qE '^Types:.*\bdeb-src\b' "$f" && return 0
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] && grep -qE '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
    done
    return 1
}

# Mirrors the system's own binary entries as source entries.
ensure_deb_src() {
    has_deb_src && return 0
    local t=$EPOCHREALTIME tmp
    tmp=$(mktemp)
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed -E 's/^Types:[[:space:]]+deb[[:space:]]*$/Types: deb-src/' \
            /etc/apt/sources.list.d/debian.sources >"$tmp"
    elif [[ -f /etc/apt/sources.list ]]; then
        src_list=${src_list%.sources}.list
        sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$tmp"
    fi
    grep -qE '^(Types: deb-src|deb-src )' "$tmp" || { rm -f "$tmp"; die "no Debian entry in the apt sources to derive a deb-src entry from"; }
    chmod 644 "$tmp"
    as_root mv "$tmp" "$src_list"
    say "deb-src entry ... added $src_list ($(since "$t"))"
    apt_update
}

ensure_dpkg_dev() {
    command -v dpkg-source >/dev/null && return 0
    local t=$EPOCHREALTIME
    as_root apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null 2>&1 || {
        apt_update
        as_root apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
    }
    say "dpkg-dev ... installed ($(since "$t"))"
}

# Source versions of package $1 in the local apt lists, one a line.
src_versions() {
    apt-cache showsrc "$1" 2>/dev/null \
        | awk -v p="$1" '/^Package: /{n=$2} /^Version: /{if (n==p) print $2}' | sort -u
}

# Whether version $1 is among the space-separated versions $2.
offers() { tr ' ' '\n' <<<"$2" | grep -qxF -- "$1"; }

# Version and (curl) build recipe pinned for $1 in deps/versions.txt.
pinned() {
    awk -v n="$1" '$1 == n { print $2, ($3 == "build" ? $4 : "") }' "$versions_file"
}

# Downloads source package $1=$2 into $3 and unpacks it to $4.
fetch_unpack() {
    local pkg=$1 ver=$2 dl=$3 dest=$4
    mkdir -p "$dl"
    if ! (cd "$dl" && apt-get source -q --download-only "$pkg=$ver"); then
        # Lists older than the archive: the file may be gone.
        (( updated )) && return 1
        apt_update
        (cd "$dl" && apt-get source -q --download-only "$pkg=$ver") || return 1
    fi
    dpkg-source -x "$dl"/*.dsc "$dest"
}

build_curl() {
    local src=$1 out=$2 final=$3 keep_config_log=$4
    # Passed only where this configure lists them, so another curl version
    # neither warns about unknown options nor loses the ones it has.
    local optional=(
        --disable-ftp --disable-file --disable-ldap --disable-ldaps --disable-rtsp
        --disable-dict --disable-telnet --disable-tftp --disable-pop3 --disable-imap
        --disable-smb --disable-smtp --disable-gopher --disable-mqtt
        --disable-manual --disable-docs --disable-ntlm-wb --disable-websockets
        --disable-cookies --disable-ntlm --disable-kerberos-auth --disable-negotiate-auth
        --disable-aws --disable-mime --disable-form-api --disable-netrc --disable-doh
        --disable-alt-svc --disable-hsts --disable-headers-api --disable-progress-meter
        --disable-unix-sockets --disable-get-easy-options --disable-tls-srp
        --disable-libcurl-option --disable-verbose --disable-proxy --disable-crypto-auth
        --disable-dateparse
        --without-zlib --without-brotli --without-zstd --without-libpsl
        --without-libidn2 --without-winidn --without-nghttp2 --without-ngtcp2
        --without-nghttp3 --without-quiche --without-msh3 --without-hyper
        --without-librtmp --without-libssh2 --without-libssh --without-wolfssh
        --without-libgsasl --without-ca-bundle --without-ca-path
        --without-zsh-functions-dir --without-fish-functions-dir
    )
    local known flags=() o
    known=$(cd "$src" && ./configure --help)
    for o in "${optional[@]}"; do
        grep -qE -- "^[[:space:]]+${o}([[:space:]=[]|$)" <<<"$known" && flags+=("$o")
    done
    # Win32 threads for the threaded resolver: without --disable-pthreads
    # configure picks winpthreads because the posix toolchain has pthread.h.
    # Built for size, one section per function, and without unwind tables: no C++ exception
    # crosses libcurl (the plug-in's callbacks are noexcept), and on this target a function's
    # unwind entry would keep it in the DLL even when nothing calls it. libcurl formats with its
    # own printf; its few sscanf formats are C89, which the system C library reads as well as
    # mingw's own scanf (about 20 KB with its float parsers).
    (cd "$src" && ./configure \
        --host=$host --build="$(./config.guess)" --prefix="$final" \
        CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib \
        CFLAGS="-Os -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables" \
        CPPFLAGS=-D__USE_MINGW_ANSI_STDIO=0 \
        --disable-shared --enable-static --with-schannel \
        --enable-threaded-resolver --disable-pthreads \
        --disable-dependency-tracking --enable-silent-rules \
        "${flags[@]}") || {
        cp "$src/config.log" "$keep_config_log"
        echo "configure failed; its config.log: $keep_config_log"
        return 1
    }
    grep -q '^#define USE_THREADS_WIN32 1' "$src/lib/curl_config.h" \
        || die "curl configure did not select Win32 threads"
    grep -q '^#define USE_SCHANNEL 1' "$src/lib/curl_config.h" \
        || die "curl configure did not select Schannel"
    make -C "$src/lib" -j"$jobs"
    make -C "$src/lib" install DESTDIR="$out/stage"
    make -C "$src/include" install DESTDIR="$out/stage"
    make -C "$src" install-pkgconfigDATA DESTDIR="$out/stage"
    mv "$out/stage$final"/* "$out"/
    rm -rf "$out/stage"
    [[ -f $out/lib/libcurl.a && -f $out/include/curl/curl.h ]] \
        || die "curl install lacks lib/libcurl.a or include/curl/curl.h"
}

# $1 short name, $2 source package, $3 file the result must hold.
provide() {
    local name=$1 pkg=$2 must=$3 t=$EPOCHREALTIME ver pinned_recipe
    read -r ver pinned_recipe < <(pinned "$name") || true
    [[ -n $ver ]] || die "deps/versions.txt pins no version of $name"
    local dir="$name-${ver//:/_}"
    if [[ $name == curl ]]; then
        # Keyed by the build recipe too: new configure flags must not reuse an old build.
        local recipe
        recipe=$(declare -f build_curl | sha256sum | cut -c1-12)
        [[ $recipe == "$pinned_recipe" ]] || die "curl's build recipe in scripts/deps.sh is $recipe, \
deps/versions.txt pins '${pinned_recipe:-none}': once the new build is tested, pin 'curl $ver build $recipe'"
        dir+="-$recipe"
    fi
    local final="$deps_dir/$dir" offered
    offered=$(src_versions "$pkg" | paste -sd ' ')
    if [[ ! -f $final/.done ]] && ! offers "$ver" "$offered"; then
        apt_update
        offered=$(src_versions "$pkg" | paste -sd ' ')
        offers "$ver" "$offered" || die "deps/versions.txt pins $pkg $ver; the apt sources \
offer ${offered:+only }${offered:-none}: build and test with an offered version, then change the pin"
    elif [[ -n $offered ]] && ! offers "$ver" "$offered"; then
        say "note: the apt sources offer $pkg $offered; the pin keeps the cached $ver"
    fi
    if [[ ! -f $final/.done ]]; then
        local work log="$deps_dir/logs/$dir.log"
        work=$(mktemp -d "$deps_dir/.work.XXXXXX")
        works+=("$work")
        mkdir -p "$deps_dir/logs" "$work/out"
        ensure_dpkg_dev
        # Not under `if`: errexit would be ignored inside the subshell.
        local rc=0
        set +e
        (
            set -e
            if [[ $name == curl ]]; then
                fetch_unpack "$pkg" "$ver" "$work/dl" "$work/src"
                build_curl "$work/src" "$work/out" "$final" "${log%.log}.config.log"
            else
                fetch_unpack "$pkg" "$ver" "$work/dl" "$work/out/src"
            fi
            [[ -f $work/out/$must ]] || die "$must missing after unpacking $pkg"
        ) >"$log" 2>&1
        rc=$?
        set -e
        if (( rc != 0 )); then
            say "$name $ver ... FAILED ($(since "$t")); last lines of $log:"
            tail -n 40 "$log" >&2
            exit 1
        fi
        touch "$work/out/.done"
        rm -rf "$final"
        mv "$work/out" "$final"
        rm -rf "$work"
        state=built
        [[ $name == curl ]] || state=unpacked
    else
        state=cached
    fi
    if [[ $(readlink "$deps_dir/$name" 2>/dev/null) != "$dir" ]]; then
        # Builds configured against the other version see a newer stamp and reconfigure, also
        # when the version linked now is an older cached one.
        touch "$final/.done"
        ln -sfn "$dir" "$deps_dir/$name"
    fi
    say "$name $ver ... $state ($(since "$t"))"
}

works=()
cleanup() { local w; for w in "${works[@]}"; do rm -rf "$w"; done; }
trap cleanup EXIT

mkdir -p "$deps_dir"
deps_dir=$(cd "$deps_dir" && pwd)   # configure wants an absolute prefix
exec 9>"$deps_dir/.lock"
flock 9

ensure_deb_src
provide curl curl lib/libcurl.a
provide jsoncpp libjsoncpp src/src/lib_json/json_reader.cpp
provide pugixml pugixml src/src/pugixml.cpp
