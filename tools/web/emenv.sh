# Sourced by the web build's scripts: Debian's emscripten with a config and a cache of
# our own. Debian's config freezes its cache (FROZEN_CACHE), so a library variant it
# did not ship could never be built; the copy lives outside the clone and is made once
# per emscripten version.
#   FH_WEB_CACHE  where the copy and the built libraries live
#                 (default ${XDG_CACHE_HOME:-~/.cache}/fernhollow-web)

FH_WEB_CACHE=${FH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fernhollow-web}
fh_em_version=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || true)
if [ -z "$fh_em_version" ] || ! command -v emcc >/dev/null 2>&1; then
  echo "emscripten is not installed: run tools/install-deps.sh --web" >&2
  return 1 2>/dev/null || exit 1
fi
fh_em_dir=$FH_WEB_CACHE/emscripten-${fh_em_version//[^A-Za-z0-9.+-]/_}
export EM_CONFIG=$fh_em_dir/config
export EM_CACHE=$fh_em_dir/cache
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules,
# also when the node on PATH is another build.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

fh_em_prepare() {
  [ -f "$fh_em_dir/ready" ] && return 0
  mkdir -p "$fh_em_dir"
  local tmp
  tmp=$(mktemp -d "$fh_em_dir/prepare.XXXXXX")
  sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$tmp/config"
  # Start from the libraries Debian built already: only variants it lacks get built.
  cp -a /usr/share/emscripten/cache "$tmp/cache"
  rm -rf "$EM_CACHE"
  mv "$tmp/config" "$EM_CONFIG"
  mv "$tmp/cache" "$EM_CACHE"
  rmdir "$tmp"
  touch "$fh_em_dir/ready"
}
