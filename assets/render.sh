#!/bin/sh
# Re-renders every picture of both programs from assets/src/.
# Needs rsvg-convert (librsvg2-bin), ImageMagick (imagemagick) and Debian's python3.
set -e
cd "$(dirname "$0")"
exec /usr/bin/python3 src/render.py "$@"
