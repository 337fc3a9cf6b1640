# Sourced by run.sh and test.sh: installs, with apt-get, the Debian packages named
# in its arguments that are not installed yet. Commands given as "cmd:package"
# count as present when the command is on PATH (node may come from elsewhere).
ensure_packages() {
  local need=() item
  for item in "$@"; do
    case "$item" in
      *:*) command -v "${item%%:*}" >/dev/null 2>&1 || need+=("${item#*:}") ;;
      *) dpkg-query -W -f='${Status}' "$item" 2>/dev/null | grep -q 'install ok installed' || need+=("$item") ;;
    esac
  done
  [ ${#need[@]} -gt 0 ] || return 0
  echo "Installing: ${need[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${need[@]}"
}
