#!/usr/bin/env bash
# `make test` as a new user of a fresh Debian 13 would run it: in a minimal root made with
# debootstrap (make, git and ca-certificates only), on a clone of the committed HEAD of this
# checkout, with nothing else carried over from this machine; after it, no nginx enabled or
# running (the install step leaves Debian's own server disabled, the tests end their own).
#   test-in-debian13.sh [ROOT_PARENT]
# Environment: DEBIAN13_TIMEOUT (seconds for make test, default 3000; debootstrap has 900 more),
# JOBS (default 8), DEBIAN13_SUITE (default trixie), DEBIAN13_TARGETS (what make is asked
# for inside, default test).
#
# The run lives in mount and process namespaces of its own (unshare): /proc, /sys and /dev
# inside are never seen from the machine, a program there sees only the run's processes (as
# Orca does, looking for another screen reader of the same user), and when the run ends every
# process in it ends and the mounts vanish with them. The network namespace is the machine's,
# so X servers there and here share the abstract socket namespace and the tests keep letting
# Xvfb choose its display (-displayfd). Whatever way the run ends, its processes are ended,
# its mounts taken down and its root removed.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
parent=${1:-$src/build-debian13}
suite=${DEBIAN13_SUITE:-trixie}
limit=${DEBIAN13_TIMEOUT:-3000}
jobs=${JOBS:-8}
targets=${DEBIAN13_TARGETS:-test}

if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "test-in-debian13: needs root or sudo (debootstrap, mount, chroot)" >&2; exit 1; }
  exec sudo --preserve-env=DEBIAN13_TIMEOUT,JOBS,DEBIAN13_SUITE,DEBIAN13_TARGETS,TMPDIR bash "$0" "$@"
fi
bash "$src/tools/install-deps.sh" debootstrap

# The archive this machine installs from, and its security archive, from its apt sources (one-line
# and deb822 forms); Debian's own redirector where there is none.
uris=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
         sed -nE 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/p; s/^URIs:[[:space:]]*//p' |
         tr ' ' '\n' | sed 's:/*$::' || true)
mirror=$(grep -E '/debian$' <<<"$uris" | head -n1 || true)
security=$(grep -E '/debian-security$' <<<"$uris" | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}

mkdir -p "$parent"
root=$(mktemp -d "$parent/root.XXXXXX")
chmod 755 "$root" # the root directory of a system, which every user may enter
started=$SECONDS
# Ends every process whose root directory is this root, then removes it; the mounts, private to
# the namespace, go with its last process, and are unmounted lazily first in case one lingers.
job=""
clean_up() {
  local status=$? pid again
  trap - EXIT INT TERM
  # The bounded step still running, if any: its timeout passes the signal on (unshare then
  # kills the run's process 1, and with it every process of the run).
  if [[ -n $job ]] && kill -TERM "$job" 2>/dev/null; then
    for again in $(seq 20); do kill -0 "$job" 2>/dev/null && sleep 0.5; done
  fi
  for again in 1 2 3; do
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      [[ $(readlink "/proc/$pid/root" 2>/dev/null) == "$root" ]] && { kill -KILL "$pid" 2>/dev/null || true; }
    done
    sleep 1
  done
  for m in dev/shm dev/pts dev sys proc; do
    umount -l "$root/$m" 2>/dev/null || true
  done
  [[ -d $root/root ]] && echo "test-in-debian13: removing the root ($(du -sh --one-file-system "$root" | cut -f1))"
  rm -rf --one-file-system "$root"
  rmdir "$parent" 2>/dev/null || true
  echo "test-in-debian13: $((SECONDS - started)) s in all, status $status"
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
step() { echo "test-in-debian13: $1 after $((SECONDS - started)) s"; }
# Runs a command for at most SECONDS, its output to LOG (-: this script's, each line with the
# seconds since the start), in the background, so that a signal to this script is handled at
# once rather than when the command ends.
stamp() { while IFS= read -r line; do printf '%5d %s\n' $((SECONDS - started)) "$line"; done; }
bounded() {
  local seconds=$1 log=$2 status=0
  shift 2
  if [[ $log == - ]]; then
    timeout -k 30 "$seconds" "$@" > >(stamp) 2>&1 &
  else
    timeout -k 30 "$seconds" "$@" >"$log" 2>&1 &
  fi
  job=$!
  wait "$job" || status=$?
  job=""
  return "$status"
}

step "debootstrap $suite from $mirror"
bounded 900 "$parent/debootstrap.log" debootstrap --variant=minbase --include=make,git,ca-certificates \
  "$suite" "$root" "$mirror" ||
  { tail -n 20 "$parent/debootstrap.log" >&2; echo "test-in-debian13: debootstrap failed" >&2; exit 1; }
step "root made"

# The sources a fresh installation of the release has: the release, its updates and security.
rm -f "$root/etc/apt/sources.list"
cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
# debootstrap leaves package lists of the release alone, fresh enough that nothing reads them
# anew: without them the root reads its lists from the sources above, updates and security
# included, as an installed system has them.
rm -rf "$root/var/lib/apt/lists/"*
# The root is thrown away after the run: dpkg need not wait for each file to reach the disk.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"
# The certificate authorities this machine adds to Debian's, which its network may need (a proxy
# that signs for the package registries): a new system on the same network is given them too.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null 2>&1 ||
    { echo "test-in-debian13: update-ca-certificates failed in the root" >&2; exit 1; }
fi
git -C "$src" bundle create "$root/tmp/pollen.bundle" HEAD 2>/dev/null
commit=$(git -C "$src" rev-parse --short HEAD)

step "make $targets at $commit"
# The run itself, as process 1 of its namespaces: the file systems a system has, the root itself
# a mount point as a system's is (a test that gives a program a mount namespace of its own makes
# its root private, which only a mount point can be), then the clone
# and `make test` under a clean environment, as root as on a CI machine. The root is a Bulgarian
# desktop's system where the machine that runs it is not: with dbus-x11 installed (D-Bus's
# autolaunch, which many desktops have) and the bg_BG.UTF-8 locale, so that the tests meet both
# kinds of machine in every run.
inside='set -e
mount --bind "$1" "$1"
mount -t proc proc "$1/proc"
mount -t sysfs sysfs "$1/sys"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$1/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$1/dev/pts"
ln -sf pts/ptmx "$1/dev/ptmx"
exec chroot "$1" /usr/bin/env -i HOME=/root TERM=dumb JOBS="$2" TARGETS="$3" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dbus-x11 locales >/dev/null &&
           localedef -i bg_BG -f UTF-8 bg_BG.UTF-8 &&
           cd /root && git -c advice.detachedHead=false -c init.defaultBranch=main clone -q /tmp/pollen.bundle pollen &&
           cd pollen && make \$TARGETS JOBS=\$JOBS &&
           if systemctl is-enabled --quiet nginx 2>/dev/null || pgrep -x nginx >/dev/null; then
             echo \"test-in-debian13: nginx was left enabled or running after make\" >&2; exit 1; fi"'
status=0
bounded "$limit" - unshare --mount --propagation private --pid --fork --kill-child \
  bash -c "$inside" inside "$root" "$jobs" "$targets" || status=$?
step "make $targets ended with status $status"
exit "$status"
