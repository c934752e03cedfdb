# Run by ctest: cmake -DPROGRAM=<path to shooter> -P full_output.cmake
# Standard output on a full disk (/dev/full): every command that would have
# succeeded exits with 1 and says the output could not be written.

if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM is not set")
endif()

execute_process(COMMAND mktemp -d OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE)

# expect_exit_1_on_full(<name> <arguments...>)
function(expect_exit_1_on_full name)
  execute_process(COMMAND "${PROGRAM}" ${ARGN}
                  RESULT_VARIABLE code
                  OUTPUT_FILE /dev/full
                  ERROR_VARIABLE err
                  TIMEOUT 120)
  string(REPLACE ";" " " shown "${ARGN}")
  if(NOT code STREQUAL "1" OR NOT err MATCHES "the standard output could not be written")
    file(REMOVE_RECURSE "${dir}")
    message(FATAL_ERROR "'${shown}' >/dev/full: expected exit code 1 and the reason, got '${code}'\nstderr:\n${err}")
  endif()
endfunction()

# A shard's rows, written where they can be, for the merge.
execute_process(COMMAND "${PROGRAM}" batch --runs 2 --seconds 5 --shard 1/1 --csv "${dir}/shard.csv"
                RESULT_VARIABLE code TIMEOUT 120)
if(NOT code STREQUAL "0")
  file(REMOVE_RECURSE "${dir}")
  message(FATAL_ERROR "batch --shard 1/1 --csv: exit ${code}")
endif()

expect_exit_1_on_full(help help)
expect_exit_1_on_full(play_help help play)
expect_exit_1_on_full(check check)
expect_exit_1_on_full(range range --seconds 2)
expect_exit_1_on_full(play play --seconds 2 --store "${dir}/play.db")
expect_exit_1_on_full(play_quiet play --seconds 2 --quiet --store "${dir}/quiet.db")
expect_exit_1_on_full(campaign campaign --quiet --store "${dir}/campaign.db")
expect_exit_1_on_full(batch batch --runs 2 --seconds 5)
expect_exit_1_on_full(shard batch --runs 2 --seconds 5 --shard 1/2)
expect_exit_1_on_full(merge batch merge "${dir}/shard.csv")
expect_exit_1_on_full(vs batch --runs 2 --seconds 5 --vs --set weapons/rifle:ScriptWeapon.damage=20)

file(REMOVE_RECURSE "${dir}")
