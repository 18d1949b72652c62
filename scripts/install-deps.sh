#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the demo and the tests need.
# Packages already present are skipped; nothing is fetched when all are.
# Usage: scripts/install-deps.sh [build|test|bench|fuzz]
set -euo pipefail

# The engine plays media through GStreamer: Qt's packages bring only its base
# plugins, with which no <video> or <audio> plays (see docs/media.md). A TV
# shows Chinese, Japanese and Korean text and colour emoji. The WPE engine's
# module is built when WPE WebKit and its freedesktop.org backend are there;
# its web process renders through Mesa's software renderer (libgl1-mesa-dri)
# and, without GStreamer's GL plugins, crashes on the first video.
packages=(cmake g++ make pkg-config qtbase5-dev qtbase5-private-dev libqt5webkit5-dev qt5-style-plugins
          fonts-dejavu-core libqt5gui5 libpng-dev libgstreamer1.0-dev
          gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
          fonts-noto-cjk fonts-noto-color-emoji
          esbuild node-core-js node-whatwg-fetch node-text-encoding
          libwpewebkit-1.1-dev libwpe-1.0-dev libwpebackend-fdo-1.0-dev libwayland-dev
          libgl1-mesa-dri gstreamer1.0-gl)
case "${1:-build}" in
    # gst-launch-1.0 and the H.264 encoder (x264enc) make the media tests' clips;
    # the television frameworks' apps of tst_compatibility are built over
    # Debian's React and the helpers the frameworks take.
    test) packages+=(openssl clang-format abigail-tools doxygen python3 xvfb xauth xdotool pngcheck
                     gstreamer1.0-tools gstreamer1.0-plugins-ugly
                     node-react node-react-dom node-lodash node-classnames node-prop-types
                     node-ramda node-warning node-invariant) ;;
    bench) packages+=(openssl cutycapt wkhtmltopdf chromium time python3 python3-pil) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
