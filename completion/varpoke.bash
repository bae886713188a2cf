# bash completion for varpoke: option names and the fixed values of -v, -ap,
# -pp and -tp. Options are written -name:value, so the word is split at the
# colon by hand (COMP_WORDBREAKS holds ":" on most systems).
_varpoke() {
  local line=${COMP_LINE:0:COMP_POINT}
  local current=${line##*[[:space:]]}
  local options="-q -r: -p: -t: -rt: -v: -c: -ei: -sn: -ap: -aw: -pp: -pw: -ce: -cn: -o: -val: -tp: -vb: -hosts: -j: -rate: -json -? -h -H --help --version"
  local values=""
  case ${current,,} in
    -v:* | /v:*) values="1 2 2c 3" ;;
    -ap:* | /ap:*) values="MD5 SHA SHA224 SHA256 SHA384 SHA512" ;;
    -pp:* | /pp:*) values="DES 3DES IDEA AES128 AES192 AES256 AES192C AES256C" ;;
    -tp:* | /tp:*) values="str hex int uint oid ip ticks bits dec ip6" ;;
  esac
  COMPREPLY=()
  if [[ $current == *:* ]]; then
    local typed=${current#*:} value
    [[ -z $values ]] && return 0
    for value in $values; do
      if [[ ${value,,} == "${typed,,}"* ]]; then COMPREPLY+=("$value"); fi
    done
    return 0
  fi
  compopt -o nospace 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
}
complete -F _varpoke varpoke
