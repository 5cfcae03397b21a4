#!/usr/bin/env bash
# Shared set-up of the two README commands: install the Debian packages that are missing
# (non-interactively, with sudo when not root) and build the default preset: every target,
# or only the targets named as arguments (run.sh builds just the program).
set -euo pipefail

# Why each package is needed:
#   build-essential cmake ninja-build pkg-config  the compiler and the build
#   libgtest-dev libgmock-dev libbenchmark-dev      unit tests and benchmarks
#   freeglut3-dev libglew-dev libglu1-mesa-dev      the window, OpenGL extensions, GLU
#   libx11-dev libxi-dev                            close button, Pause/Break, raw mouse, lock keys
#   libsdl2-dev                                     message boxes on the desktop
#   console-data                                    the 8x8 and 8x16 PC fonts, converted at build time
#   libgl1-mesa-dri                                 software OpenGL where no GPU driver is
#   xvfb xdotool x11-utils x11-apps                 window tests without a screen
#   x11-xkb-utils                                   setxkbmap: a Hungarian key map on the
#                                                   tests' Xvfb, to type letters beyond ASCII
#   xfonts-base                                     the X core fonts the message-box library
#                                                   draws its dialogs with (Xvfb only
#                                                   recommends them, and we skip recommends)
#   libxtst-dev                                     the key-to-glyph benchmark presses keys through
#                                                   the X server's test extension
#   clang libclang-rt-14-dev                        fuzz targets (libFuzzer) and sanitizer runtimes
#   libvterm-dev                                    a terminal emulator: the terminal tests read
#                                                   the program's screen through it
#   python3-pcbasic                                 a GW-BASIC emulator: basc's tests compare the
#                                                   output of their GW-BASIC programs with it
#   libpng-dev                                      Print Screen writes the window's picture as PNG
#   xclip                                           the window tests read back what the window
#                                                   copied to the X selections
PACKAGES=(build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  freeglut3-dev libglew-dev libglu1-mesa-dev libx11-dev libxi-dev libsdl2-dev
  console-data libgl1-mesa-dri xvfb xdotool x11-utils x11-apps x11-xkb-utils xfonts-base
  libxtst-dev clang libclang-rt-14-dev libvterm-dev python3-pcbasic libpng-dev xclip)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset default --target "$@"
else
  cmake --build --preset default
fi
