# SPDX-License-Identifier: GPL-3.0-or-later
# What the memory benchmarks share; sourced, with $work set to a scratch folder.

# peak NAME COMMAND...: one line with the peak resident size and the wall time.
peak() {
  local name=$1
  shift
  /usr/bin/time -f "%M %e" -o "$work/usage" "$@" >/dev/null
  read -r kb seconds <"$work/usage"
  printf '  %-22s peak %8.1f MB  %7.2f s\n' "$name" "$(echo "$kb / 1024" | bc -l)" "$seconds"
}

# write_log LINES FILE: a log as the program writes it: every column, a comment of a few words,
# dates over 40 years.
write_log() {
  mawk -v lines="$1" 'BEGIN {
    srand(42); split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", month, " ")
    split("easy tempo hills rain sunny long club felt strong tired park river track steady", word, " ")
    for (i = 0; i < lines; i++) {
      km = 3 + int(rand() * 2000) / 100; s = int(km * (240 + rand() * 120)); mi = km / 1.609344
      printf "%02d-%s-%02d\t%d:%02d:%02d\t%6.2f km\t(%d:%02d /km)\t(%6.2f kph)\t%6.2f mi\t(%d:%02d /mi)\t(%6.2f mph)\t%s %s %s\r\n",
        1 + int(rand() * 28), month[1 + int(rand() * 12)], (80 + int(rand() * 40)) % 100,
        s / 3600, s / 60 % 60, s % 60, km, s / km / 60, s / km % 60, km / s * 3600, mi, s / mi / 60, s / mi % 60,
        mi / s * 3600, word[1 + int(rand() * 14)], word[1 + int(rand() * 14)], word[1 + int(rand() * 14)]
    }
  }' >"$2"
}
