#!/usr/bin/env bash
# `make serve` as a user meets it: the site on 127.0.0.1 at PORT, served by nginx with
# web/nginx.conf, as a host serves it (the worker sent whole even when the browser holds it;
# web_host checks the rest of that file), the requests shown on the terminal, and Ctrl+C ending
# it all, with nothing left behind. In a web build of its own, which `make serve` makes first,
# as a user's does: the other web tests' site is never made again under them.
#   web_serve_test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/x11_lib.sh"
web_build="$e2e_tmp/build-web" site="$e2e_tmp/build-web/site"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir "$e2e_tmp/tmp"
# In a process group of its own, as a terminal runs it, so that Ctrl+C reaches all of it.
TMPDIR="$e2e_tmp/tmp" setsid make --no-print-directory -C "$root" serve WEB_BUILD="$web_build" WEB_SITE="$site" \
  PORT="$port" >"$e2e_tmp/serve.log" 2>&1 &
serve=$!
e2e_pids+=("$serve")
url="http://127.0.0.1:$port"
for _ in $(seq 900); do
  curl -sf -o /dev/null "$url/" && break
  kill -0 "$serve" 2>/dev/null || fail "make serve ended: $(tail -5 "$e2e_tmp/serve.log")"
  sleep 0.1
done
curl -sf -o /dev/null "$url/" || fail "nothing answered at $url/ within 90 s: $(tail -5 "$e2e_tmp/serve.log")"
grep -qF "The pollen calendar: $url/ (Ctrl+C ends it)" "$e2e_tmp/serve.log" || fail "no address said: $(cat "$e2e_tmp/serve.log")"

page=$(site_file page "$web_build") worker=$(site_file worker "$web_build")
calendar=$(site_file calendar "$web_build")
# Each case: the path, and the status and cache lifetime it is served with.
while IFS='|' read -r at status cache; do
  at=$(trim "$at") status=$(trim "$status") cache=$(trim "$cache")
  # Asked as a browser asks for what it already holds.
  curl -s -D "$e2e_tmp/headers" -o "$e2e_tmp/body" -H "If-Modified-Since: $(date -R -d tomorrow)" -H 'If-None-Match: *' \
    "$url$at" || fail "$at: no answer"
  tr -d '\r' <"$e2e_tmp/headers" >"$e2e_tmp/h"
  got="$(head -1 "$e2e_tmp/h" | cut -d' ' -f2) $(sed -n 's/^Cache-Control: //Ip' "$e2e_tmp/h")"
  [[ $got == "$status $cache" ]] || fail "$at: served as '$got', not '$status $cache'"
  grep -qi '^Server: nginx' "$e2e_tmp/h" || fail "$at: not served by nginx"
  if [[ $status == 200 ]]; then
    file=${at#/}
    cmp -s "$e2e_tmp/body" "$site/${file:-$page}" || fail "$at: not the site's file, whole"
  fi
done <<EOF
/                   | 200 | no-cache
/$worker            | 200 | no-cache
/$calendar          | 200 | max-age=600
/${calendar%/*}/    | 404 |
EOF
grep -qF "\"GET /$worker HTTP/1.1\" 200" "$e2e_tmp/serve.log" || fail "the requests are not shown: $(tail -3 "$e2e_tmp/serve.log")"
echo "ok: make serve serves the site with nginx, as a host does"

# Ctrl+C: the whole group has it, as a terminal gives it.
kill -INT -- "-$serve"
for _ in $(seq 100); do kill -0 "$serve" 2>/dev/null || break; sleep 0.1; done
kill -0 "$serve" 2>/dev/null && fail "make serve still runs 10 s after Ctrl+C"
left=$(ps -o pid=,args= -g "$serve" 2>/dev/null || true)
[[ -z $left ]] || fail "left running after Ctrl+C: $left"
curl -s -o /dev/null "$url/" && fail "still served after Ctrl+C"
[[ -z $(ls -A "$e2e_tmp/tmp") ]] || fail "left behind after Ctrl+C: $(ls -A "$e2e_tmp/tmp")"
echo "ok: Ctrl+C ends it, nginx and all, and removes its folder"
