# shellcheck shell=bash
# Sourced by the scripts that make release files. Exports SOURCE_DATE_EPOCH,
# the time every file of a release carries: as given, or else the time of
# the checked-out commit, so that two builds of one commit are identical.
#
#   export_source_date_epoch ROOT
export_source_date_epoch() {
  if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if ! git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
      echo "no SOURCE_DATE_EPOCH given and no git checkout to take the commit time from" >&2
      return 1
    fi
    SOURCE_DATE_EPOCH=$(git -C "$1" log -1 --format=%ct)
  fi
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || { echo "SOURCE_DATE_EPOCH is not a number: $SOURCE_DATE_EPOCH" >&2; return 1; }
  export SOURCE_DATE_EPOCH
}
