#!/usr/bin/env bash
# Builds bench/bench_table.cpp against a build of the game, compiled as that build compiles its
# own bench_playscreen and linked as it links it (so an older tree is measured by the same
# program as today's):
#   bench/build_table.sh BUILD_DIR OUT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
python3 - "$build" "$here/bench_table.cpp" "$out" <<'EOF'
import json, shlex, subprocess, sys
build, src, out = sys.argv[1:]
entries = [e for e in json.load(open(f"{build}/compile_commands.json")) if e["file"].endswith("bench/bench_playscreen.cpp")]
if not entries:
    sys.exit(1)
e = entries[0]
cmd = shlex.split(e["command"]) if "command" in e else e["arguments"]
o = cmd.index("-o")
cmd[o + 1] = out + ".o"
cmd[cmd.index("-c") + 1] = src
cmd = [a for a in cmd if a != "-Werror"]
subprocess.run(cmd, cwd=e["directory"], check=True)
link = subprocess.run(["ninja", "-C", build, "-t", "commands", "bench/bench_playscreen"], capture_output=True,
                      text=True, check=True).stdout.strip().splitlines()[-1]
link = link.replace("bench/CMakeFiles/bench_playscreen.dir/bench_playscreen.cpp.o", out + ".o")
link = link.replace("-o bench/bench_playscreen", "-o " + out)
subprocess.run(link, shell=True, cwd=build, check=True)
EOF
