# What the driven installer tests share; source it after setting `here` (this folder), `root`
# and `work`. Brings drive.sh's clicks, the folders the wizard writes, and `clean`.
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
: "${DISPLAY:?the driven run needs a display}"
install="$prefix/drive_c/Program Files (x86)/RozidUri/2.0"
programs="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesko软件/Zandor"
desktop="$prefix/drive_c/users/Public/Desktop"
clean() { rm -rf "$install" "$programs" "$desktop/Zandor.lnk"; }
source "$root/tests/e2e/drive.sh"

# build_installer NAME [-DNAME=VALUE...]: $here/NAME.nsi against the plug-in into $work/NAME.exe.
build_installer() {
    local name=$1
    shift
    makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DOUTFILE="$work/$name.exe" "$@" "$here/$name.nsi" \
        >"$work/makensis.log" 2>&1 || {
        cat "$work/makensis.log"
        exit 1
    }
}
