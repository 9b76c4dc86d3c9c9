# Shell helpers of the bench/ scripts (sourced).
#
# bench_bin NAME…         exits 2 unless every program is built in $bin
# bench_batch DIR N KIND  makes DIR hold N generated folders of KIND (pages | statistics) unless
#                         it already does; an existing DIR with another number is refused
# cat_best LIST           best of 3 microseconds to cat every file of the NUL-separated LIST
#                         (after one run that warms the cache)
# timed NAME COMMAND…     runs COMMAND, keeping its peak resident memory in $work/NAME.time
# median_ratio "A…" "B…"  the median of the ratios B[i]/A[i] of two lists of times taken in turn
#                         (of an even count the higher middle one; 0 for a pair whose A is 0)
# The caller sets $bin and $work.

bench_bin() {
    local p
    for p in "$@"; do
        [[ -x $bin/$p ]] || { echo "$0: $bin/$p is missing; build it first (-DTOVRIN_BUILD_BENCH=ON)" >&2; exit 2; }
    done
    command -v python3 >/dev/null || { echo "$0: python3 is needed to read the results" >&2; exit 2; }
}

bench_batch() {
    local dir=$1 n=$2 kind=$3 have=0
    [[ -d $dir ]] && have=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | wc -l)
    if [[ $have -ne $n ]]; then
        [[ $have -eq 0 ]] || { echo "$0: $dir holds $have folders, not $n; give an empty folder" >&2; exit 2; }
        echo "generating $n folders ($kind) in $dir"
        "$bin/tovrin-bench-gen-analysis" "$kind" "$n" "$dir" > /dev/null
    fi
}

cat_once() {
    local t0 t1
    t0=$(date +%s%N)
    xargs -0 cat < "$1" > /dev/null
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000 ))
}

cat_best() {
    local best= t
    cat_once "$1" > /dev/null
    for _ in 1 2 3; do
        t=$(cat_once "$1")
        [[ -z $best || $t -lt $best ]] && best=$t
    done
    echo "$best"
}

timed() {
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -v -o "$work/$1.time" "${@:2}"
    else
        "${@:2}"
    fi
}

median_ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        n = split(a, ta, " "); m = split(b, tb, " "); if (m < n) n = m
        for (i = 1; i <= n; i++) r[i] = (ta[i] > 0 ? tb[i] / ta[i] : 0)
        for (i = 2; i <= n; i++) for (j = i; j > 1 && r[j - 1] > r[j]; j--) { x = r[j]; r[j] = r[j - 1]; r[j - 1] = x }
        printf "%.4f\n", (n > 0 ? r[int(n / 2) + 1] : 0) }'
}
