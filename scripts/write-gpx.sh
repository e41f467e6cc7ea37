#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a GPX track as watches write it to standard output: POINTS points, a point a second,
# with elevation and time. The benchmarks' input (scripts/memory-bench.sh, scripts/gpx-bench.sh).
#
#   scripts/write-gpx.sh POINTS >track.gpx
set -euo pipefail
mawk -v points="${1:?usage: write-gpx.sh POINTS}" 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<gpx version=\"1.1\" creator=\"watch\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Run</name><trkseg>"
  for (i = 0; i < points; i++)
    printf "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>2024-05-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
      47 + i * 1e-6, 8 + i * 1e-6, 400 + i % 50, 1 + int(i / 86400), int(i / 3600) % 24, int(i / 60) % 60, i % 60
  print "</trkseg></trk></gpx>"
}'
