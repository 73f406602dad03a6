# Shared by tools/test, tools/run and tools/wine-exec. Source it; do not run it.

TOV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TOV_BUILD_DIR=${TOV_BUILD_DIR:-$TOV_ROOT/build}
TOV_PACKAGES="g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev wine wine32:i386 wine64 libwine-dev fonts-wine
  xvfb xauth x11-utils cmake ninja-build googletest python3 imagemagick"

tov_log() { echo "[tovanel] $*" >&2; }

# Installs whatever the build and the tests need and the machine lacks.
tov_setup() {
    local missing="" p
    for p in $TOV_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" != 0 ]; then
        tov_log "missing packages:$missing (run as root, or install them)"
        return 1
    fi
    tov_log "installing:$missing"
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q $missing >/dev/null
}

# Configures (once) and builds the whole tree.
tov_build() {
    local werror=ON
    [ -n "$TOV_NO_WERROR" ] && werror=OFF
    if [ ! -f "$TOV_BUILD_DIR/build.ninja" ]; then
        cmake -S "$TOV_ROOT" -B "$TOV_BUILD_DIR" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$TOV_ROOT/cmake/toolchain-i686-mingw.cmake" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOV_WERROR=$werror >/dev/null || return 1
    fi
    cmake --build "$TOV_BUILD_DIR" -- -k 0
}

# Exports the environment of one test computer (a Wine prefix of the build
# tree): tov_computer_env NAME.
tov_computer_env() {
    local name=$1
    TOV_COMPUTER_DIR=$TOV_BUILD_DIR/wine/$name
    export WINEPREFIX=$TOV_COMPUTER_DIR/prefix
    export WINEARCH=win32
    export HOME=$TOV_COMPUTER_DIR/home
    export WINEDEBUG=${TOV_WINEDEBUG:--all}
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    export LANG=en_US.UTF-8 LC_ALL=C.UTF-8
    export TOV_DIST='T:\dist\Tovanel'
    export TOV_TESTDATA='T:\testdata'
    export TOV_COMPUTER=$name
    # Tests that start a program on a second computer go through tools/computer.
    export TOV_ROOT
}

# Makes a test computer when it is not there yet: tov_make_computer NAME.
# C: is the prefix's drive_c, D: a second fixed drive in the build tree,
# T: the build tree as a network drive; no Z:. The three servers of the
# build are registered.
tov_make_computer() {
    local name=$1
    tov_computer_env "$name"
    mkdir -p "$TOV_COMPUTER_DIR"
    (
        flock 9
        if [ -f "$TOV_COMPUTER_DIR/ready" ]; then
            tov_install_wine_fonts
            exit 0
        fi
        rm -rf "$WINEPREFIX" "$HOME" "$TOV_COMPUTER_DIR/d"
        mkdir -p "$HOME" "$TOV_COMPUTER_DIR/d"
        tov_make_user_folders
        wineboot -i >/dev/null 2>&1
        wineserver -w
        tov_install_wine_fonts
        rm -f "$WINEPREFIX/dosdevices/z:"
        ln -sfn "$TOV_COMPUTER_DIR/d" "$WINEPREFIX/dosdevices/d:"
        ln -sfn "$TOV_BUILD_DIR" "$WINEPREFIX/dosdevices/t:"
        wine reg add 'HKLM\Software\Wine\Drives' /v t: /d network /f >/dev/null 2>&1
        wine reg add 'HKLM\Software\Wine\Drives' /v d: /d hd /f >/dev/null 2>&1
        # No window manager runs under Xvfb; unmanaged windows hide and close at
        # once instead of waiting for one.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        tov_register_servers 'T:\dist\Tovanel'
        tov_install_identity
        wineserver -w
        touch "$TOV_COMPUTER_DIR/ready"
    ) 9>"$TOV_COMPUTER_DIR/lock"
    tov_start_session
}

# The user's folders, each a folder of its own. Wine links a shell folder to
# the user's folder of that kind (user-dirs.dirs) or, without one, to $HOME
# itself: Desktop, Documents and Templates would be one folder, and a
# migration would see every document three times.
tov_make_user_folders() {
    local d
    mkdir -p "$HOME/.config"
    : >"$HOME/.config/user-dirs.dirs"
    for d in DESKTOP:Desktop DOCUMENTS:Documents DOWNLOAD:Downloads MUSIC:Music PICTURES:Pictures \
             VIDEOS:Videos TEMPLATES:Templates; do
        mkdir -p "$HOME/${d#*:}"
        echo "XDG_${d%%:*}_DIR=\"\$HOME/${d#*:}\"" >>"$HOME/.config/user-dirs.dirs"
    done
}

# Wine's own fonts (Marlett draws the caption buttons, Tahoma and MS Sans
# Serif the dialogs) into the computer's C:\windows\Fonts. Debian's Wine 8
# looks for them in its data folder's "../fonts", that is /usr/share/fonts,
# while the fonts-wine package keeps them in /usr/share/wine/fonts: without
# this the caption buttons show Marlett's letters "0 1 r" in another font.
# Wine loads every font of C:\windows\Fonts, whatever its own folders.
tov_install_wine_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" dir f
    [ -d "$fonts" ] || return 0
    [ -e "$fonts/marlett.ttf" ] && return 0
    for dir in /usr/share/wine/fonts /usr/local/share/wine/fonts /opt/wine*/share/wine/fonts; do
        [ -f "$dir/marlett.ttf" ] || continue
        for f in "$dir"/*; do
            ln -sfn "$f" "$fonts/$(basename "$f")"
        done
        return 0
    done
    tov_log "Wine's own fonts were not found: caption buttons will show letters"
}

# Keeps the computer's wineserver and its services running, started with no
# ties to the caller's output: a service that inherited a test's stdout would
# keep ctest waiting for that pipe long after the test ended.
tov_start_session() {
    wineserver -p 900 </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    # COM starts the RPC service on first use; tests that start together
    # would race to start it, and a loser's first activation fails.
    (cd / && wine net start RpcSs </dev/null >/dev/null 2>&1)
}

# What an installer does once per computer: Tovanel only reads its identity
# (a GUID in registry form) and never writes it.
tov_install_identity() {
    local key='HKLM\Software\Bexolt\Tovanel\Computer'
    wine reg query "$key" /v ID >/dev/null 2>&1 && return 0
    local id
    id=$(python3 -c 'import uuid; print("{%s}" % str(uuid.uuid4()).upper())')
    wine reg add "$key" /v ID /t REG_SZ /d "$id" /f >/dev/null 2>&1 || tov_log "writing the computer identity failed"
}

# Registers the three servers found in a program folder (Windows path).
tov_register_servers() {
    local folder=$1 s
    for s in Regtrellis Disktrellis Initrellis; do
        wine regsvr32 /s "$folder\\$s.dll" >/dev/null 2>&1 || tov_log "regsvr32 $s.dll failed"
    done
}

# Starts an Xvfb when there is no display; sets DISPLAY and TOV_XVFB_PID.
tov_ensure_display() {
    if [ -n "$DISPLAY" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n
    for n in $(seq 90 140); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
        Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        TOV_XVFB_PID=$!
        export DISPLAY=:$n
        local i
        for i in $(seq 1 100); do
            xdpyinfo >/dev/null 2>&1 && return 0
            kill -0 $TOV_XVFB_PID 2>/dev/null || break
            sleep 0.1
        done
    done
    tov_log "could not start Xvfb"
    return 1
}
