#!/usr/bin/env bash
# shellcheck disable=SC2059  # the printf row formats are the script's own
# Times a fleet of SETs, side by side for three ways of running them:
#   xargs varpoke   xargs -P$(nproc), one varpoke run per target
#   xargs snmpset   xargs -P$(nproc), one snmpset run per target
#   fleet mode      one varpoke -hosts:- run over the whole list on standard
#                   input ("fleet mode not available in this binary" when the
#                   varpoke timed does not take -hosts)
#
#   bench/fleet.sh
#
# Parts (PARTS, default all four, in this order):
#   agents      AGENTS snmpd agents plus SILENT targets that never answer,
#               each on a loopback address of its own; each target gets
#               BINDINGS objects set in one request, -t:2 and one
#               transmission (snmpset -r 0), over v2c and over SNMPv3
#               SHA+AES-128 without a given engine ID (each run discovers
#               it). Then the same with MANY_SILENT silent targets, the shape
#               where one event loop can win on wall time.
#   throughput  THROUGHPUT_SETS lines, one SET each, in one fleet-mode run
#               against the fast responder (bench/responder/), whose
#               RESPONDER_SOCKETS sockets on 127.0.0.1 the lines point at in
#               turn: SETs per second over v2c and over SNMPv3 SHA+AES-128.
#   rss         the fleet mode's peak resident set as the file grows
#               (RSS_LINES lines, v2c, against the fast responder).
#   scale       wall time against the number of targets (SCALE) for the
#               three ways against the fast responder, v2c and SNMPv3; drawn
#               as an SVG (PICTURE) with gnuplot.
# Figures per way: wall time, CPU time (user+sys) of the whole process tree,
# peak resident set of the whole tree (sampled) and of its largest process,
# and how many targets confirmed the SET. In the agents part the values are
# read back from three agents with snmpget.
#
# Settings (environment):
#   VARPOKE           the binary to time (default: built Release in BUILD_DIR)
#   RESPONDER         the fast responder (default: built in BUILD_DIR)
#   BUILD_DIR         where to build them (default: build-bench in the repository)
#   PARTS             the parts to run (default "agents throughput rss scale")
#   AGENTS            snmpd agents (default 100)
#   SILENT            silent targets of the first shape (default 10)
#   MANY_SILENT       silent targets of the second shape (default 100; 0: none)
#   BINDINGS          objects set per target in the agents part, 1-10 (default 10)
#   RUNS              runs of each way in the first shape, the median by wall
#                     time (default 3); MANY_SILENT_RUNS in the second (default 1)
#   THROUGHPUT_SETS   lines of the throughput part (default 100000)
#   RSS_LINES         file lengths of the rss part (default "10000 100000 1000000")
#   SCALE             target counts of the scale part (default "100 1000 10000")
#   RESPONDER_SOCKETS sockets of the fast responder (default 4)
#   FLEET_OPTIONS     more options for the fleet mode runs (for example -j:1024)
#   PICTURE           the SVG (default bench/fleet_wall_time.svg)
#   RESULTS           also write the tables to this file
#
# Only loopback is used (127.0.0.1 and up); the agents' configuration and
# state live in a temporary directory; the machine's own snmpd is never
# touched.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"
parts=${PARTS:-agents throughput rss scale}
agents=${AGENTS:-100}
silent=${SILENT:-10}
many_silent=${MANY_SILENT:-100}
bindings=${BINDINGS:-10}
runs=${RUNS:-3}
many_silent_runs=${MANY_SILENT_RUNS:-1}
throughput_sets=${THROUGHPUT_SETS:-100000}
rss_lines=${RSS_LINES:-10000 100000 1000000}
scale=${SCALE:-100 1000 10000}
responder_sockets=${RESPONDER_SOCKETS:-4}
picture=${PICTURE:-$root/bench/fleet_wall_time.svg}
build_dir=${BUILD_DIR:-$root/build-bench}
read -r -a fleet_options <<<"${FLEET_OPTIONS:-}"
jobs=$(nproc)
timeout_s=2

work=""
fleet_pid=""
responder_pid=""
fleet_mode=""

# ---- tools ---------------------------------------------------------------

required_files=(
  "/usr/sbin/snmpd snmpd"
  "/usr/bin/snmpset snmp"
  "/usr/bin/snmpget snmp"
  "/usr/bin/xargs findutils"
  "/usr/bin/g++ g++"
  "/usr/bin/cmake cmake"
  "/usr/bin/python3 python3"
  "/usr/include/nettle/sha1.h nettle-dev"
  "/usr/bin/gnuplot gnuplot-nox"
)

require_tools() {
  local entry file package missing=()
  for entry in "${required_files[@]}"; do
    read -r file package <<<"$entry"
    [[ -e $file ]] || missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0
  if ((EUID != 0)); then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  apt-get install -y "${missing[@]}"
}

build_tools() {
  local build_targets=()
  [[ -n ${VARPOKE:-} ]] || build_targets+=(varpoke)
  [[ -n ${RESPONDER:-} ]] || build_targets+=(fast_responder)
  if ((${#build_targets[@]} > 0)); then
    echo "building ${build_targets[*]} (Release) in $build_dir"
    mkdir -p "$build_dir"
    if ! { cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVARPOKE_TESTS=OFF &&
      cmake --build "$build_dir" --target "${build_targets[@]}" -j6; } >"$build_dir/bench-build.log" 2>&1; then
      tail -n 30 "$build_dir/bench-build.log" >&2
      exit 1
    fi
  fi
  varpoke=${VARPOKE:-$build_dir/varpoke}
  responder=${RESPONDER:-$build_dir/bench/responder/fast_responder}
}

# ---- the fleet of agents, and the fast responder -------------------------

stop_fleet() {
  if [[ -n $fleet_pid ]]; then
    kill "$fleet_pid" 2>/dev/null || true
    wait "$fleet_pid" 2>/dev/null || true
    fleet_pid=""
  fi
}

stop_responder() {
  if [[ -n $responder_pid ]]; then
    kill "$responder_pid" 2>/dev/null || true
    wait "$responder_pid" 2>/dev/null || true
    responder_pid=""
  fi
}

cleanup() {
  stop_fleet
  stop_responder
  [[ -n $work ]] && rm -rf "$work"
}

# Starts AGENTS agents and SILENT_COUNT silent targets
# (tests/agents/agent_fleet.py) and reads their listing: port, community,
# users, objects, addresses; the target list into $work/targets.
start_fleet() {
  local silent_count=$1
  rm -rf "$work/fleet" "$work/ready"
  /usr/bin/python3 "$root/tests/agents/agent_fleet.py" --dir "$work/fleet" \
    --ready-file "$work/ready" --agents "$agents" --silent "$silent_count" --lifetime 1800 \
    >"$work/agent_fleet.log" 2>&1 &
  fleet_pid=$!
  local tries
  for ((tries = 0; tries < 1200; ++tries)); do
    [[ -f $work/ready ]] && break
    if ! kill -0 "$fleet_pid" 2>/dev/null; then
      cat "$work/agent_fleet.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  [[ -f $work/ready ]] || { echo "the fleet did not get ready" >&2; exit 1; }
  port=$(awk '$1 == "port" { print $2 }' "$work/ready")
  community=$(awk '$1 == "community" { print $2 }' "$work/ready")
  objects=$(awk '$1 == "objects" { print $2 }' "$work/ready")
  read -r _ user auth priv auth_password priv_password < <(grep -m1 '^user ' "$work/ready")
  # The silent targets spread through the list, as dead devices are in a real one.
  awk -v port="$port" '
    $1 == "agent" { agents[n_agents++] = $2 }
    $1 == "silent" { silent[n_silent++] = $2 }
    END {
      every = n_silent > 0 ? (n_agents + n_silent) / n_silent : 0
      for (line = 0; a < n_agents || s < n_silent; ++line) {
        if (s < n_silent && (a == n_agents || line >= (s + 1) * every - 1)) {
          print silent[s++] ":" port
        } else {
          print agents[a++] ":" port
        }
      }
    }' "$work/ready" >"$work/targets"
  awk '$1 == "agent" { print $2 }' "$work/ready" >"$work/agent_addresses"
  [[ $auth == SHA && $priv == AES ]] || { echo "the fleet's user is not SHA+AES" >&2; exit 1; }
}

# Starts the fast responder with RESPONDER_SOCKETS sockets on 127.0.0.1;
# their ADDRESS:PORT into $work/responder_points. Its credentials are those
# of the agent fleet's first user.
start_responder() {
  local listen=() i tries
  for ((i = 0; i < responder_sockets; ++i)); do listen+=(--listen 127.0.0.1:0); done
  rm -f "$work/responder_ready"
  "$responder" "${listen[@]}" --seconds 1800 --ready-file "$work/responder_ready" \
    --community fleet-rw --user fleet_a --auth-password fleet-auth-a \
    --priv-password fleet-priv-a >"$work/responder.log" 2>&1 &
  responder_pid=$!
  for ((tries = 0; tries < 200; ++tries)); do
    [[ -f $work/responder_ready ]] && break
    sleep 0.05
  done
  [[ -f $work/responder_ready ]] || { cat "$work/responder.log" >&2; exit 1; }
  awk '$1 == "listen" { print $2 }' "$work/responder_ready" >"$work/responder_points"
  community=fleet-rw user=fleet_a auth_password=fleet-auth-a priv_password=fleet-priv-a
  objects=1.3.6.1.4.1.8072.9999.2
}

# COUNT lines into FILE, pointing at the responder's sockets in turn.
responder_targets() {
  local count=$1 file=$2
  awk -v count="$count" '{ points[n++] = $1 }
    END { for (i = 0; i < count; ++i) print points[i % n] }' "$work/responder_points" >"$file"
}

# ---- the ways ------------------------------------------------------------

# The command line of one way for one version into the array `command`, each
# target put in by xargs as {} (the fleet mode reads the list on standard
# input), setting VALUE on the first BINDING_COUNT objects.
set_command() {
  local way=$1 version=$2 value=$3 binding_count=$4 object=$objects.1.0 number
  local -a varpoke_security snmpset_security varpoke_more=() snmpset_more=()
  if [[ $version == v2c ]]; then
    varpoke_security=(-v:2c -c:"$community")
    snmpset_security=(-v2c -c "$community")
  else
    varpoke_security=(-v:3 -sn:"$user" -ap:sha -aw:"$auth_password" -pp:aes128
      -pw:"$priv_password")
    snmpset_security=(-v3 -u "$user" -l authPriv -a SHA -A "$auth_password" -x AES
      -X "$priv_password")
  fi
  # Objects 2-8 are OCTET STRINGs, 9 an INTEGER, 10 a Gauge32.
  for ((number = 2; number <= binding_count; ++number)); do
    case $number in
      9) varpoke_more+=(-vb:"$objects.9.0=int:9"); snmpset_more+=("$objects.9.0" i 9) ;;
      10) varpoke_more+=(-vb:"$objects.10.0=uint:10"); snmpset_more+=("$objects.10.0" u 10) ;;
      *) varpoke_more+=(-vb:"$objects.$number.0=str:$value")
        snmpset_more+=("$objects.$number.0" s "$value") ;;
    esac
  done
  case $way in
    xargs_varpoke)
      command=(xargs -P"$jobs" -I{} "$varpoke" -q -r:{} -t:"$timeout_s"
        "${varpoke_security[@]}" -o:"$object" -val:"$value" "${varpoke_more[@]}") ;;
    xargs_snmpset)
      command=(xargs -P"$jobs" -I{} snmpset -t "$timeout_s" -r 0 "${snmpset_security[@]}"
        udp:{} "$object" s "$value" "${snmpset_more[@]}") ;;
    fleet_mode)
      command=("$varpoke" -q -hosts:- -t:"$timeout_s" "${fleet_options[@]}"
        "${varpoke_security[@]}" -o:"$object" -val:"$value" "${varpoke_more[@]}") ;;
  esac
}

# Whether this varpoke has the fleet mode: an empty target file is a run of
# nothing, not a wrong parameter.
fleet_mode_ready() {
  printf '' >"$work/empty_targets"
  "$varpoke" -q -hosts:"$work/empty_targets" -v:2c -o:1.3 -val:x >"$work/probe" 2>&1 &&
    ! grep -q 'Wrong parameter' "$work/probe"
}

# The values each agent holds after a way: read back from the first, a middle
# and the last agent; how many of them hold VALUE.
read_back() {
  local value=$1 address held=0 count
  count=$(wc -l <"$work/agent_addresses")
  while read -r address; do
    if snmpget -v2c -c "$community" -t 2 -r 1 -Ovq "udp:$address:$port" "$objects.1.0" \
      2>/dev/null </dev/null | grep -qxF "\"$value\""; then
      held=$((held + 1))
    fi
  done < <(sed -n "1p;$(((count + 1) / 2))p;${count}p" "$work/agent_addresses")
  echo "$held/3"
}

# The targets that confirmed the SET, from a way's output: the fleet mode's
# summary line says it; the xargs ways print a line for each failure.
confirmed_count() {
  local way=$1 total=$2 failures ok
  case $way in
    xargs_snmpset) failures=$(grep -c -i -e 'timeout' -e 'error' "$work/output" || true) ;;
    xargs_varpoke) failures=$(grep -c '^%' "$work/output" || true) ;;
    fleet_mode)
      ok=$(sed -n 's/^targets: [0-9]*, OK: \([0-9]*\),.*/\1/p' "$work/output" | tail -n 1)
      if [[ -n $ok ]]; then echo "$ok"; return; fi
      failures=$(grep -c $'\t' "$work/output" || true) ;;
  esac
  echo $((total - failures))
}

# One run of a way over TARGETS: the figures of tree_usage.py and the
# targets that confirmed; with READ_BACK, the agents' values read back.
run_way() {
  local way=$1 version=$2 run=$3 targets=$4 binding_count=$5 check=$6 value total line
  value="$way $version run $run"
  total=$(wc -l <"$targets")
  local -a command
  set_command "$way" "$version" "$value" "$binding_count"
  line=$(/usr/bin/python3 "$root/bench/tree_usage.py" "$work/output" -- "${command[@]}" \
    <"$targets")
  line+=" confirmed=$(confirmed_count "$way" "$total")/$total"
  [[ $check == read_back ]] && line+=" readback=$(read_back "$value")"
  echo "$line"
}

# Median of RUN_COUNT runs by wall time: the whole line of that run.
median_run() {
  local way=$1 version=$2 run_count=$3 targets=$4 binding_count=$5 check=$6 run
  for ((run = 1; run <= run_count; ++run)); do
    run_way "$way" "$version" "$run" "$targets" "$binding_count" "$check"
  done | sort -t= -k2 -n | sed -n "$(((run_count + 1) / 2))p"
}

field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

row_format='%-14s %-4s %8s %8s %10s %10s %12s %9s\n'

print_row() {
  local label=$1 version=$2 line=$3
  if [[ -z $line ]]; then
    printf '%-14s %-4s %s\n' "$label" "$version" "fleet mode not available in this binary"
    return
  fi
  printf "$row_format" "$label" "$version" \
    "$(field wall_s "$line")" "$(field cpu_s "$line")" "$(field peak_tree_rss_kib "$line")" \
    "$(field max_process_rss_kib "$line")" "$(field confirmed "$line")" \
    "$(field readback "$line")"
}

# ---- goals ---------------------------------------------------------------

goal() {  # goal TEXT FIGURE OPERATOR LIMIT
  local text=$1 figure=$2 operator=$3 limit=$4 verdict
  if awk -v a="$figure" -v b="$limit" -v op="$operator" \
    'BEGIN { exit !((op == "<=" && a <= b) || (op == ">=" && a >= b)) }'; then
    verdict=met
  else
    verdict=missed
  fi
  echo "goal $verdict: $text: $figure (goal $operator $limit)"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# ---- the parts -----------------------------------------------------------

# One shape of the agent fleet: the table, and the goals of the fleet mode.
agents_shape() {
  local silent_count=$1 run_count=$2 version line
  local -A lines
  start_fleet "$silent_count"
  echo "fleet: $agents agents + $silent_count silent targets, $bindings object(s) per SET," \
    "-t:$timeout_s, one transmission each, xargs -P$jobs, median of $run_count run(s) by wall time"
  printf "$row_format" way ver wall_s cpu_s tree_kib proc_kib confirmed readback
  for version in v2c v3; do
    lines[xargs_varpoke_$version]=$(median_run xargs_varpoke "$version" "$run_count" \
      "$work/targets" "$bindings" read_back)
    print_row "xargs varpoke" "$version" "${lines[xargs_varpoke_$version]}"
    lines[xargs_snmpset_$version]=$(median_run xargs_snmpset "$version" "$run_count" \
      "$work/targets" "$bindings" read_back)
    print_row "xargs snmpset" "$version" "${lines[xargs_snmpset_$version]}"
    if [[ -n $fleet_mode ]]; then
      lines[fleet_mode_$version]=$(median_run fleet_mode "$version" "$run_count" \
        "$work/targets" "$bindings" read_back)
    fi
    print_row "fleet mode" "$version" "${lines[fleet_mode_$version]:-}"
  done
  stop_fleet
  [[ -n $fleet_mode ]] || return 0
  for version in v2c v3; do
    local fleet_wall xargs_wall
    fleet_wall=$(field wall_s "${lines[fleet_mode_$version]}")
    xargs_wall=$(field wall_s "${lines[xargs_varpoke_$version]}")
    goal "fleet mode $version wall time, s (time-out + 1.5 s)" "$fleet_wall" "<=" \
      "$(awk -v t="$timeout_s" 'BEGIN { print t + 1.5 }')"
    goal "xargs varpoke / fleet mode $version wall time" "$(ratio "$xargs_wall" "$fleet_wall")" \
      ">=" 5
  done
  goal "fleet mode / xargs varpoke v3 CPU" \
    "$(ratio "$(field cpu_s "${lines[fleet_mode_v3]}")" "$(field cpu_s "${lines[xargs_varpoke_v3]}")")" \
    "<=" 0.1
}

part_agents() {
  agents_shape "$silent" "$runs"
  echo
  if ((many_silent > 0)); then
    agents_shape "$many_silent" "$many_silent_runs"
    echo
  fi
}

# SETs per second of one fleet-mode run of COUNT lines against the responder.
fleet_rate_line() {
  local version=$1 count=$2 line wall
  responder_targets "$count" "$work/responder_list"
  line=$(run_way fleet_mode "$version" 1 "$work/responder_list" 1 none)
  wall=$(field wall_s "$line")
  echo "$line rate=$(awk -v n="$count" -v w="$wall" 'BEGIN { printf "%d", (w > 0 ? n / w : 0) }')"
}

rate_format='%-8s %9s %8s %8s %10s %16s %10s\n'

print_rate_row() {
  printf "$rate_format" "$1" "$2" "$(field wall_s "$3")" "$(field cpu_s "$3")" \
    "$(field max_process_rss_kib "$3")" "$(field confirmed "$3")" "$(field rate "$3")"
}

part_throughput() {
  echo "throughput: fleet mode, $throughput_sets lines of one SET each against the fast" \
    "responder ($responder_sockets sockets on 127.0.0.1, the lines pointing at them in turn)"
  if [[ -z $fleet_mode ]]; then
    echo "fleet mode not available in this binary"
    echo
    return
  fi
  start_responder
  printf "$rate_format" ver lines wall_s cpu_s proc_kib confirmed sets_per_s
  local v2c_line v3_line
  v2c_line=$(fleet_rate_line v2c "$throughput_sets")
  print_rate_row v2c "$throughput_sets" "$v2c_line"
  v3_line=$(fleet_rate_line v3 "$throughput_sets")
  print_rate_row v3 "$throughput_sets" "$v3_line"
  report_responder
  goal "v2c SETs per second" "$(field rate "$v2c_line")" ">=" 50000
  goal "SNMPv3 SHA+AES SETs per second" "$(field rate "$v3_line")" ">=" 20000
  echo
}

# Stops the responder and prints what it answered and the CPU time it took
# (user + system, from /proc), so that it can be seen not to be the limit.
report_responder() {
  local ticks cpu answered
  ticks=$(awk '{ print $14 + $15 }' "/proc/$responder_pid/stat" 2>/dev/null || echo 0)
  stop_responder
  cpu=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }')
  answered=$(sed -n 's/^answered //p' "$work/responder.log")
  echo "fast responder: $answered cpu_s=$cpu"
}

part_rss() {
  echo "resident set as the file grows: fleet mode, v2c, one SET per line, against the fast" \
    "responder ($responder_sockets sockets on 127.0.0.1, the lines pointing at them in turn)"
  if [[ -z $fleet_mode ]]; then
    echo "fleet mode not available in this binary"
    echo
    return
  fi
  start_responder
  printf "$rate_format" ver lines wall_s cpu_s proc_kib confirmed sets_per_s
  local count line first="" last=""
  for count in $rss_lines; do
    line=$(fleet_rate_line v2c "$count")
    print_rate_row v2c "$count" "$line"
    [[ -n $first ]] || first=$(field max_process_rss_kib "$line")
    last=$(field max_process_rss_kib "$line")
  done
  report_responder
  rm -f "$work/responder_list"
  goal "peak RSS of the longest file / of the shortest" "$(ratio "$last" "$first")" "<=" 1.5
  echo
}

part_scale() {
  echo "wall time against the number of targets: one SET each against the fast responder" \
    "($responder_sockets sockets on 127.0.0.1, the lines pointing at them in turn), -t:$timeout_s," \
    "xargs -P$jobs, one run each"
  start_responder
  printf '%-14s %-4s %8s %8s %8s %12s\n' way ver targets wall_s cpu_s confirmed
  : >"$work/scale.dat"
  local version way count line
  for version in v2c v3; do
    for way in fleet_mode xargs_varpoke xargs_snmpset; do
      if [[ $way == fleet_mode && -z $fleet_mode ]]; then
        printf '%-14s %-4s %s\n' "fleet mode" "$version" "fleet mode not available in this binary"
        continue
      fi
      for count in $scale; do
        responder_targets "$count" "$work/responder_list"
        line=$(run_way "$way" "$version" 1 "$work/responder_list" 1 none)
        printf '%-14s %-4s %8s %8s %8s %12s\n' "${way/_/ }" "$version" "$count" \
          "$(field wall_s "$line")" "$(field cpu_s "$line")" "$(field confirmed "$line")"
        echo "$version $way $count $(field wall_s "$line")" >>"$work/scale.dat"
      done
    done
  done
  report_responder
  draw_picture "$work/scale.dat" "$picture"
  echo "picture: ${picture#"$root"/}"
  echo
}

# The SVG: wall time against targets, log-log, one panel per version.
draw_picture() {
  local data=$1 svg=$2 version way panels=""
  local -A colour=([fleet_mode]='#1a7f37' [xargs_varpoke]='#0550ae' [xargs_snmpset]='#cf222e')
  for version in v2c v3; do
    local plots=""
    for way in fleet_mode xargs_varpoke xargs_snmpset; do
      awk -v v="$version" -v w="$way" '$1 == v && $2 == w { print $3, $4 }' "$data" \
        >"$work/plot_${version}_$way"
      [[ -s $work/plot_${version}_$way ]] || continue
      plots+="${plots:+, }'$work/plot_${version}_$way' using 1:2 with linespoints"
      plots+=" pointtype 7 pointsize 0.7 linewidth 2 linecolor rgb '${colour[$way]}'"
      plots+=" title '${way/_/ }'"
    done
    local title="SNMPv2c"
    [[ $version == v3 ]] && title="SNMPv3 SHA+AES-128"
    panels+="set title '$title'; plot $plots"$'\n'
  done
  gnuplot <<GNUPLOT
set terminal svg size 900,420 dynamic font 'sans,11'
set output '$svg'
set multiplot layout 1,2 title 'One SET per target against the fast responder on loopback, -t:$timeout_s, xargs -P$jobs'
set logscale xy
set xlabel 'targets'
set ylabel 'wall time, s'
set grid
set key top left
set xrange [50:20000]
set yrange [0.001:100]
$panels
unset multiplot
GNUPLOT
}

main() {
  require_tools
  build_tools
  work=$(mktemp -d "${TMPDIR:-/tmp}/varpoke-fleet-bench.XXXXXX")
  trap cleanup EXIT
  isolate_net_snmp_tools "$work/tools"
  fleet_mode_ready && fleet_mode=yes
  local part
  # Everything printed also goes to the table (tee in a process of its own,
  # so that the agents and the responder stay this shell's children).
  exec 3>&1
  exec > >(tee "$work/table" >&3)
  local tee_pid=$!
  {
    echo "varpoke: $varpoke$([[ -n $fleet_mode ]] || echo " (fleet mode not available in this binary)")"
    echo "machine: $(nproc) CPUs, load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    for part in $parts; do
      case $part in
        agents) part_agents ;;
        throughput) part_throughput ;;
        rss) part_rss ;;
        scale) part_scale ;;
        *) echo "unknown part: $part" >&2; exit 2 ;;
      esac
    done
    echo "wall_s: elapsed; cpu_s: user+sys of the whole process tree; tree_kib: peak sum of" \
      "the tree's resident sets (sampled every 5 ms); proc_kib: largest single process;" \
      "confirmed: targets that took the SET; readback: of 3 agents read back, how many hold it"
    echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  }
  exec >&3 3>&-
  wait "$tee_pid" 2>/dev/null || true
  if [[ -n ${RESULTS:-} ]]; then cp "$work/table" "$RESULTS"; fi
}

main "$@"
